#pragma once

#include <corvane/devices/containsmeter.h>
#include <corvane/shell/imodewidget.h>
#include <mendora/base/pendingwork.h>

#include <colorimeter/colorimeterenums.h>

#include <memory>

namespace Calibrator {

class CalibrationStatus;
class ICalibrationEditor;

namespace Internal {
class CalibrateModePrivate;
}

// The first mode of the calibration workspace: the status list of the
// selected meter, and in its place the editor of a process while the
// operator calibrates or verifies it. Captures go to the open editor.
class CalibrateMode : public Application::IModeWidget, public ContainsMeter, public PendingWork
{
    Q_OBJECT

public:
    CalibrateMode(Application::IApplication *application, QWidget *parent = nullptr);
    ~CalibrateMode() override;

    bool canCapture() const override;
    bool canClose() const override;
    // A calibration or verification left open, named by its row of the
    // status list.
    QString pendingWork() const override;
    void meterChanged(bool valid) override;

    CalibrationStatus *statusPanel() const;
    ICalibrationEditor *openEditor() const;

public slots:
    void capture() override;
    void meterSetup() override;
    virtual void launchCompleteCalibration();
    virtual void launchCalibration(int id);
    virtual void launchVerification(int id);

private slots:
    void onNamedPathChanged(QString const &name);
    void changeCalibrationFolder(QString const &folder);
    void onSelectedMeterChanged();
    void onExitCalibration();
    void onChangeFolderClicked();

private:
    void launchEditor(int type, Colorimeter::CalibrationMode mode);

    std::unique_ptr<Internal::CalibrateModePrivate> d;
};

} // namespace Calibrator
