#pragma once

#include <corvane/model/imeasurement.h>
#include <corvane/model/measurementdatafield.h>
#include <corvane/shell/imode.h>
#include <corvane/workspace/iworkspacewidget.h>

#include <QHash>

#include <memory>

class QAction;
class QStackedLayout;
class QToolBar;

namespace Application {
class HierarchicalMeasurementsModel;
class MeasurementProject;
} // namespace Application

namespace Calibrator {

namespace Internal {
class TestModePrivate;
}

// The calibration workspace's verification page: a measurement workspace
// that captures through the current measurement type and shows the
// measurements in its Data, CIE, Spectrum, Raw Pixels and Trend views over
// its own catalogue of data fields. Its measurements live only while the
// program runs.
class TestMode : public Application::IWorkspaceWidget, public Application::IMode
{
    Q_OBJECT
    Q_INTERFACES(Application::IMode Application::IWorkspace)

public:
    TestMode(Application::IApplication *application, QWidget *parent = nullptr);
    ~TestMode() override;

    Application::IApplication *application() override;
    bool canCapture() const override;
    bool canClose() const override;
    bool open(QString const &fileName, QString *errorString, bool recovery) override;
    bool save(QString const &fileName, QString *errorString) override;
    // Measurements arriving on a capture activity's thread are handed to the
    // main thread in the order they came.
    void addReading(QSharedPointer<Meter::IReading> reading, QString const &name) override;
    void addReadings(QList<QSharedPointer<Meter::IReading>> readings) override;
    void addMeasurement(Application::IMeasurementPtr measurement) override;
    void addMeasurements(QList<Application::IMeasurementPtr> measurements) override;
    QByteArray identifier() const override;
    void serialize(QMap<QString, QVariant> &data,
                   Core::ISerializationContext *context) const override;
    void deserialize(QMap<QString, QVariant> const &data,
                     Core::ISerializationContext *context) override;
    void reset() override;
    void close() override;
    void meterChanged(bool taken) override;

    // Makes visible every hidden auto-show field with data for the
    // measurement; true when one became visible.
    bool autoShowFields(Application::IMeasurementPtr measurement);

    // What the tests and the views look at.
    QSharedPointer<Application::MeasurementProject> project() const;
    Application::HierarchicalMeasurementsModel *model() const;
    QHash<int, Application::MeasurementDataFieldPtr> dataFields() const;
    QStackedLayout *viewStack() const;
    QToolBar *viewsToolBar() const;
    QList<QAction *> viewActions() const;
    Application::IMeasurementPtr lastMeasurement() const;

public slots:
    void capture() override;
    bool fileExport() override;
    bool fileImport() override;
    void meterSetup() override;

private slots:
    void onSelectedMeterChanged();
    bool updateCache(int cacheID);
    bool updateTemporalCache();
    void updateTemporalCache(Application::IMeasurementPtr measurement);
    void updateSpectralCache();
    void currentViewChanged(int index);
    void switchView(int index);

private:
    void layOutPage();
    void createFields();
    void createViews();
    void placeMeasurement(Application::IMeasurementPtr measurement);
    void placeMeasurements(QList<Application::IMeasurementPtr> const &measurements);

    std::unique_ptr<Internal::TestModePrivate> d;
};

} // namespace Calibrator
