#pragma once

#include <mendora/base/calibrationmodes.h>
#include <mendora/base/pendingwork.h>

#include <corvane/workspace/iworkspacewidget.h>

#include <functional>
#include <memory>

namespace Utils {
class ElidedLabel;
}

namespace Calibrator {

namespace Internal {
class CalibrationWorkspacePrivate;
}

// The calibration program's workspace: a storage-path bar over the stack of
// the Calibrate, Inspect, Test and Tools modes, switched by the host's mode
// commands. It forwards capture, close and reset to the mode in front and
// keeps no measurements of its own.
class CalibrationWorkspace : public Application::IWorkspaceWidget, public PendingWork
{
    Q_OBJECT

public:
    CalibrationWorkspace(Application::IApplication *application, QWidget *parent = nullptr);
    ~CalibrationWorkspace() override;

    QByteArray identifier() const override;
    bool canCapture() const override;
    void reset() override;
    bool open(QString const &fileName, QString *errorString, bool recovery) override;
    bool save(QString const &fileName, QString *errorString) override;
    void close() override;
    // While no mode holds work a quit would lose.
    bool canClose() const override;
    // The first mode's that holds such work: what a refused quit names.
    QString pendingWork() const override;
    void addReading(QSharedPointer<Meter::IReading> reading, QString const &name) override;
    void addReadings(QList<QSharedPointer<Meter::IReading>> readings) override;
    void addMeasurement(QSharedPointer<Application::IMeasurement> measurement) override;
    void addMeasurements(QList<QSharedPointer<Application::IMeasurement>> measurements) override;
    void serialize(QMap<QString, QVariant> &data,
                   Core::ISerializationContext *context) const override;
    void deserialize(QMap<QString, QVariant> const &data,
                     Core::ISerializationContext *context) override;

    int modeCount() const;
    // The mode at the position, built now when it was not yet.
    Application::IMode *mode(int position) const;
    // Called with every mode once it is built (at once with those built
    // already): what the program adds to a mode.
    void setModeSetup(std::function<void(Application::IMode *)> setup);
    Application::IMode *currentMode() const;
    bool isModeActive(CalibrationModeType type) const;
    void switchToMode(CalibrationModeType type);
    void switchToCalibrationMode();
    void switchToVerificationMode();
    Utils::ElidedLabel *pathLabel() const;

public slots:
    void capture() override;

private slots:
    void currentModeChanged(int position);
    void switchMode(int index);
    void onNamedPathChanged(QString const &name);
    void changeCalibrationFolder(QString const &folder);
    void onChangeFolderClicked();
    void onGoToFolderClicked();

private:
    void createPathBar();
    void createModes();
    void buildMode(int position) const;

    std::unique_ptr<Internal::CalibrationWorkspacePrivate> d;
};

} // namespace Calibrator
