#pragma once

#include "../../workspaceviews.h"
#include "workspacearchive.h"
#include "workspacepropertyhandler.h"
#include "workspaceviewslots.h"

#include <corvane/model/measurement.h>
#include <corvane/workspace/iworkspacewidget.h>

#include <meter/ireading.h>
#include <spectrane/colorimetry/colormatchingfunction.h>
#include <spectrane/colourspaces/colorprofile.h>
#include <spectrane/temporal/idigitalfilter.h>

#include <corvane/model/measurementproject.h>

#include <QHash>
#include <QList>
#include <QPointer>

#include <functional>
#include <memory>

class PropertyWidget;

namespace Application {
class ActionManager;
class HierarchicalMeasurementsModel;
class IViewWidget;
class MeasurementDataField;
class MeasurementProject;
} // namespace Application

namespace Pexaro {

class IWorkspaceInspector;

namespace Internal {
class FlickerRecalculation;
class MeasurementIntake;
class RecoveryCopyState;
class WorkspaceCommands;
class WorkspaceFrame;
class WorkspaceMeasurements;
class WorkspaceViewStack;
} // namespace Internal

// The measurement workspace of the main program, beside the sidebar: it
// owns the project of the running program and its item model, the
// catalogue of data fields, the ten views (from the table of creators,
// workspacecomponents.h), the inspector with the property widgets, and the
// seven workspace properties. A view is built when it is first shown or
// asked for, the inspector's tabs and the property widgets when the
// inspector is first shown. Captures hand it readings and measurements;
// it saves and opens workspace archives (".pexa"), imports readings and
// spectra, hands exports to the shown view and verifies signed exports.
//
// Readings and measurements may arrive on a capture activity's thread; they
// are brought to the main thread before the project, the last measurement,
// the insert settings or the fields' visibility are touched, so
// everything else of the workspace belongs to the main thread. Flicker
// recalculations run on the global thread pool and are awaited when the
// workspace goes.
//
// Its state and work are kept in parts of their own, one class each beside
// this one: the frame of widgets around the views, the application's
// commands, the view stack and the building of its views, the measurements
// with their data fields, the intake of new measurements, the properties,
// the archive, the recovery copy's state and the flicker recalculation.
// Each part is handed what it works on; the little it needs of the
// workspace itself it asks through its Host interface.
class ColorimeterWorkspace : public Application::IWorkspaceWidget,
                             public IRGBColorProfileWorkspace,
                             public IMeasurementInsertWorkspace,
                             private Internal::WorkspaceViewSlots::Host,
                             private Internal::WorkspacePropertyHandler::Host,
                             private Internal::WorkspaceArchive::Host
{
    Q_OBJECT

public:
    // Builds the workspace; the main window calls it after it registered
    // its commands with the action manager.
    explicit ColorimeterWorkspace(Application::IApplication *application,
                                  QWidget *parent = nullptr);
    ~ColorimeterWorkspace() override;

    // Application::IWorkspace
    QByteArray identifier() const override;
    void serialize(QMap<QString, QVariant> &data,
                   Core::ISerializationContext *context) const override;
    void deserialize(QMap<QString, QVariant> const &data,
                     Core::ISerializationContext *context) override;
    QByteArray saveState() const override;
    bool restoreState(QByteArray const &state) override;
    void reset() override;
    // Reads the archive into the workspace; `modified` is the modified flag
    // afterwards. The file is read into memory and decoded on the global
    // thread pool while the caller waits (a caller with no window to keep
    // answering: a test, the start of the program). False, with the reason
    // in `errorString`, when the archive holds no measurements this program
    // reads (none, of another kind, of a newer version) or it or one of its
    // entries could not be used. Whenever it fails, the workspace, its
    // measurements and its modified flag stay as they were.
    bool open(QString const &fileName, QString *errorString, bool modified) override;
    // The same open beside the window: the window's thread is free while the
    // archive is read and decoded, and a reading that takes longer than a
    // moment shows a progress dialog naming the file, whose Cancel stops it
    // (the outcome then gives no reason).
    QFuture<FileOutcome> startOpen(QString const &fileName, bool modified) override;
    // Waits until the readings started so far have let go of what they
    // read: each hands its result over first and frees the archive's bytes
    // afterwards, on the pool. For callers that count what each of their
    // steps leaves allocated (the fuzz targets).
    static void waitForArchiveReadings();
    // Whether a signed export's bytes, as a file holds them, verify against
    // the public key, up to a zero byte: as they are (the export as
    // written, whatever its cells hold), or else read as text (each
    // carriage return and line feed pair one line feed, a carriage return
    // alone kept: the export saved with CR LF line ends).
    static bool isAuthenticExport(QByteArray contents, QString const &key);
    // Writes the archive, the caller waiting. False, with the reason in
    // `errorString`, when it could not be written; the file that was there
    // then stays as it was and the workspace stays modified.
    bool save(QString const &fileName, QString *errorString) override;
    // The same save beside the window: what is written is gathered here,
    // then written on the pool; a save that takes longer than a moment
    // shows a progress dialog naming the file, without a Cancel.
    QFuture<FileOutcome> startSave(QString const &fileName) override;
    // Whether an open, a save or an import of an archive runs beside the
    // window, and, while one does, what it does ("readings.pexa is being
    // read."), as a refusal of another says it.
    bool isFileJobRunning() const override;
    QString fileJobRefusal() const;
    // The archive's contents are taken here; the task writes them.
    SaveTask prepareSave(QString const &fileName) override;
    // Writes the archive at its first call and after changes other than
    // new measurements; otherwise only the new measurements, beside it.
    SaveTask prepareRecoveryCopy(QString const &fileName) override;
    // The archive and the folder of its parts.
    QStringList recoveryCopyPaths(QString const &fileName) const override;
    void close() override;
    bool canCapture() const override;
    void addReading(Meter::IReadingPtr reading, QString const &name) override;
    void addReadings(QList<Meter::IReadingPtr> readings) override;
    void addMeasurement(Application::IMeasurementPtr measurement) override;
    void addMeasurements(QList<Application::IMeasurementPtr> measurements) override;
    void onDisplayNameChanged() override;
    void onPropertyChanged(int id, QVariant const &value) override;

    // The workspace properties (ids 0 to 6).
    Meter::IReadingPtr dominantWavelengthReference() const;
    void setDominantWavelengthReference(Meter::IReadingPtr reading);
    Spectrane::ColorProfilePtr RGBColorProfile() const override;
    void setRGBColorProfile(Spectrane::ColorProfilePtr profile) override;
    Meter::IReadingPtr LabSample2() const;
    void setLabSample2(Meter::IReadingPtr reading);
    Meter::IReadingPtr LuvSample2() const;
    void setLuvSample2(Meter::IReadingPtr reading);
    Meter::IReadingPtr CRIReference() const;
    void setCRIReference(Meter::IReadingPtr reading);
    Spectrane::DigitalFilterPtr flickerFilter() const;
    void setFlickerFilter(Spectrane::DigitalFilterPtr filter);
    Spectrane::ColorMatchingFunctionPtr colorMatchingFunction() const;
    void setColorMatchingFunction(Spectrane::ColorMatchingFunctionPtr function);
    bool overrideMximumFlickerSearchFrequency() const;
    void setOverrideMaximumFlickerSearchFrequency(bool enabled);
    double maximumFlickerSearchFrequency() const;
    void setMaximumFlickerSearchFrequency(double frequency);

    // Where a new measurement goes; the Data view edits them.
    MeasurementInsertSettings insertSettings() const override;
    void setInsertSettings(MeasurementInsertSettings const &settings) override;

    // Makes visible the fields set to show automatically that have data for
    // the measurement; true when one was made visible.
    bool autoShowFields(Application::IMeasurementPtr measurement);
    // The same for each of the measurements in turn.
    bool autoShowFields(QList<Application::IMeasurementPtr> const &measurements);

    QSharedPointer<Application::MeasurementProject> project() const;
    Application::HierarchicalMeasurementsModel *model() const;
    // The catalogue: every field by id, and the 93 columns in order.
    QSharedPointer<Application::MeasurementDataField> field(int id) const;
    QList<QSharedPointer<Application::MeasurementDataField>> fields() const;
    // The measurement most recently added by addMeasurement().
    Application::IMeasurementPtr lastMeasurement() const;
    IWorkspaceInspector *inspector() const;
    // The property widget of the property; null until the inspector's
    // Properties tab is built.
    PropertyWidget *propertyWidget(int id) const;
    // The page of the view area shown now.
    int currentViewIndex() const;
    // Flicker recalculations started and not yet cleaned up.
    int flickerCalculationCount() const;

    // Starts one flicker recalculation on the global thread pool.
    void startFlickerFilterCalculations();
    // The body of a recalculation: updateTemporalCache() with the settings
    // the run was started with.
    bool doFlickerFilterCalculations();

signals:
    // After an addition whose settings scroll to the new measurements.
    void insertedToScroll();
    // After data fields were made visible for new measurements.
    void fieldsShown();

public slots:
    void capture() override;
    bool fileExport() override;
    bool fileImport() override;
    void switchView(int index);
    void currentViewChanged(int index);
    void toggleInspector();
    void toggleSidebar();
    void showMeterSelection();
    void showReferenceSelection();
    void showColorProfileSelection();
    void updateDataLoggingStatus(bool enabled);
    void openMetersChanged();
    void addManualMeasurement(int index);
    void propertyWidgetChanged();
    void onFlickerFilterChanged(Spectrane::DigitalFilterPtr filter);
    void onMaximumFlickerSearchFrequencyChanged(bool enabled, qreal searchFrequency);
    void cleanupFlickerFilterCalculations();
    void doFlickerPropertyChanged();
    // Drops the temporal caches of every measurement; false when a newer
    // run stopped this one.
    bool updateTemporalCache();
    void updateCache(int cacheId);
    void updateTemporalCache(Application::IMeasurementPtr measurement);
    void updateTemporalCache(Application::MeasurementPtr measurement);
    // False, with why in *reason when the file could not be read.
    bool loadSpectrumFromFile(QString const &fileName, QString *reason = nullptr);
    bool loadCMFFromFile(QString const &fileName, QString *reason = nullptr);
    void authenticateExportFile();

protected:
    void updateInspectorAction(bool visible);
    void restoreSettings();
    void createFields();
    void createViews();
    void createProperties();

private:
    // The parts of the workspace, made by the constructor in this order.
    void createCentralWidget();
    void createInspector(Application::IApplication *application);
    void createModel(Application::IApplication *application);
    void placeSplitter();
    void connectSelectionCommands(Application::ActionManager *actions);
    void followShownView();
    void connectFileCommands(Application::ActionManager *actions);
    void followDataLogging();
    void fillStatusToolBar();
    void fillMeasurementToolBar();

    // What the parts ask of the workspace.
    Application::IViewWidget *makeView(WorkspaceComponents::ViewCreator create) override;
    void relistViews(QList<Application::IViewWidget *> const &views) override;
    bool viewsPaused() const override;
    void showView(int index) override;
    void takeFlickerSettings(FlickerSettings const &settings) override;
    void followFlickerView(Application::IViewWidget *view) override;
    void announceProperty(int id, QVariant const &value) override;
    void followPropertyWidget(PropertyWidget *widget) override;
    void markLoading(bool loading) override;
    void markModified(bool modified) override;
    void announceFieldsShown() override;
    void takeReading(Meter::IReadingPtr const &reading, QString const &name) override;

    // The widgets around the views, the application's commands, the views.
    std::unique_ptr<Internal::WorkspaceFrame> m_frame;
    std::unique_ptr<Internal::WorkspaceCommands> m_commands;
    std::unique_ptr<Internal::WorkspaceViewStack> m_views;
    // The project with its model and data fields, how measurements come in,
    // the properties and what the recovery copy goes by.
    std::unique_ptr<Internal::WorkspaceMeasurements> m_measurements;
    std::unique_ptr<Internal::MeasurementIntake> m_intake;
    std::unique_ptr<Internal::RecoveryCopyState> m_recovery;
    // The flicker settings and their recalculations on the thread pool.
    std::unique_ptr<Internal::FlickerRecalculation> m_flicker;
    // The properties' values, widgets and effects; the views built when
    // first wanted; the archive with the job running beside the window.
    std::unique_ptr<Internal::WorkspacePropertyHandler> m_properties;
    std::unique_ptr<Internal::WorkspaceViewSlots> m_viewSlots;
    std::unique_ptr<Internal::WorkspaceArchive> m_archive;
};

} // namespace Pexaro
