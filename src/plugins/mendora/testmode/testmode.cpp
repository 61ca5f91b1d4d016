/*
 * Implements the calibration program's page for taking and viewing test measurements. A capture is
 * handed to the current measurement type, and what it reads comes back through addReading(),
 * addMeasurement() or their list forms. These put it into one MeasurementProject, which a single
 * model presents to the five stacked views. The Data view is more than a display: its settings
 * decide where a new measurement goes and whether it replaces an older one. The constructor builds
 * things in a fixed order, because the views need the model, the layout and the signal mapper to
 * exist already.
 */
#include "testmode.h"

#include "testmodeprivate.h"
#include "ui_testmode.h"

#include <mendora/base/calibrationmodes.h>

#include <graphyx/rawpixelsview.h>
#include <pexaro/views/colour/cieview.h>
#include <pexaro/views/spectral/spectralview.h>
#include <pexaro/views/table/measurementsview.h>
#include <pexaro/views/trend/trendview.h>

#include <pexaro/workspaceviews.h>

#include <mensurix/standardmeasurement.h>

#include <corvane/devices/metermanager.h>
#include <corvane/measurementtypes/measurementmanager.h>
#include <corvane/measurementtypes/measurementtype.h>
#include <corvane/model/hierarchicalmeasurementsmodel.h>
#include <corvane/model/measurementproject.h>
#include <corvane/shell/actionmanager.h>
#include <corvane/shell/iapplication.h>
#include <corvane/shell/iview.h>

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QEvent>
#include <QSignalMapper>
#include <QStackedLayout>
#include <QToolBar>

namespace Calibrator {

TestMode::TestMode(Application::IApplication *application, QWidget *parent)
    : Application::IWorkspaceWidget(application, parent)
    , Application::IMode(application)
    , d(new Internal::TestModePrivate)
{
    setNumber(CalibrationModeTest);
    // The page's contents (charts, editors) do not set the smallest size of
    // the program's window: a small window clips them instead.
    setMinimumSize(1, 1);
    d->application = application;
    d->project.reset(new Application::MeasurementProject);
    // The page can be built without an application. The managers are then not set, and the methods
    // that use them test for that first.
    if (application) {
        d->meterManager = application->meterManager();
        d->measurementManager = application->measurementManager();
    }
    // The page is the model's parent and deletes it, while the project is held by shared pointers
    // and may outlive the page.
    d->model = new Application::HierarchicalMeasurementsModel(d->project, this);
    if (d->measurementManager)
        d->model->setColorMap(d->measurementManager->colorMap());

    // Fills in the view stack and the tool bars, which createViews() adds to, so it has to run
    // before it.
    layOutPage();

    d->viewMapper = new QSignalMapper(this);

    // The host registers both commands before it builds the workspace; a
    // host that did not simply has no export or import from this page.
    if (application && application->actionManager()) {
        d->exportCommand = application->actionManager()->action("Varnelle.File.Export");
        d->importCommand = application->actionManager()->action("Varnelle.File.Import");
    }
    if (d->exportCommand)
        connect(d->exportCommand, &QAction::triggered, this, &TestMode::fileExport);
    if (d->importCommand)
        connect(d->importCommand, &QAction::triggered, this, &TestMode::fileImport);

    if (d->meterManager)
        connect(d->meterManager, &Application::MeterManager::selectedMeterChanged, this,
                &TestMode::onSelectedMeterChanged);
    // The signal reports later selections only, so a meter selected before the page was built is
    // picked up by this direct call.
    onSelectedMeterChanged();

    createFields();
    createViews();

    // Connected after createViews(), so the changes made while the stack is filled are not
    // reported. The direct call then gives the export command its first state, for the view at
    // index 0.
    connect(d->viewStack, &QStackedLayout::currentChanged, this, &TestMode::currentViewChanged);
    currentViewChanged(d->viewStack->currentIndex());
}

void TestMode::layOutPage()
{
    Ui_TestMode ui;
    ui.setupUi(this);
    // The mode has never had a name of its own.
    setObjectName(QString());
    d->viewStack = ui.viewStack;
    d->viewsToolBar = ui.ViewTools;
    d->statusToolBar = ui.ViewStatus;
    // The views' bar spaces its buttons out, which its own layout holds.
    d->viewsToolBar->layout()->setSpacing(10);
    d->viewsToolBar->layout()->setContentsMargins(10, 10, 10, 10);
}

TestMode::~TestMode() = default;

Application::IApplication *TestMode::application()
{
    return d->application;
}

bool TestMode::canCapture() const
{
    // Any open meter is enough, whether or not it is the selected one.
    return d->meterManager && !d->meterManager->openMeters().isEmpty();
}

bool TestMode::canClose() const
{
    return true;
}

bool TestMode::open(QString const &, QString *, bool)
{
    // Nothing is opened, and the error text is left untouched, so a caller has only the return
    // value to go by. save() behaves the same way.
    return false;
}

bool TestMode::save(QString const &, QString *)
{
    return false;
}

QByteArray TestMode::identifier() const
{
    return QByteArrayLiteral("Calibration.Verification.Workspace");
}

void TestMode::serialize(QMap<QString, QVariant> &, Core::ISerializationContext *) const { }

void TestMode::deserialize(QMap<QString, QVariant> const &, Core::ISerializationContext *) { }

void TestMode::reset() { }

void TestMode::meterSetup() { }

void TestMode::meterChanged(bool) { }

void TestMode::onSelectedMeterChanged()
{
    // Without a manager the page is given a null meter, the same value it would get for no
    // selection.
    setMeter(d->meterManager ? d->meterManager->selectedMeter() : Meter::MeterPtr());
}

bool TestMode::updateCache(int)
{
    return true;
}

bool TestMode::updateTemporalCache()
{
    return true;
}

void TestMode::updateTemporalCache(Application::IMeasurementPtr) { }

void TestMode::updateSpectralCache() { }

void TestMode::capture()
{
    if (!d->measurementManager)
        return;
    // The type is asked for at each capture, so a change of type takes effect with the next one.
    // It receives this page as the target for its measurements.
    Application::MeasurementType *type = d->measurementManager->measurementType();
    if (!type || !d->application)
        return;
    type->capture(*d->application, *this);
}

bool TestMode::fileExport()
{
    // An empty stack has no current widget, and the cast then gives null as well. A return of true
    // means that the view was asked to export, not that a file was written.
    auto *view = dynamic_cast<Application::IView *>(d->viewStack->currentWidget());
    if (!view)
        return false;
    view->exportData();
    return true;
}

bool TestMode::fileImport()
{
    return false;
}

void TestMode::addReading(Meter::IReadingPtr reading, QString const &name)
{
    if (!reading)
        return;
    Application::IMeasurementPtr measurement(new Measurements::StandardMeasurement(reading));
    // Named before it is added, so that whoever hears of the new measurement already finds its
    // name.
    if (d->measurementManager)
        d->measurementManager->christenMeasurement(*measurement, name);
    addMeasurement(measurement);
}

void TestMode::addReadings(QList<Meter::IReadingPtr> readings)
{
    // Null readings are dropped, so three readings with an empty second one give two measurements.
    // Unlike addReading(), this gives them no names. If nothing is left, addMeasurements() returns
    // without marking the page as modified.
    QList<Application::IMeasurementPtr> measurements;
    for (Meter::IReadingPtr const &reading : qAsConst(readings))
        if (reading)
            measurements.append(
                Application::IMeasurementPtr(new Measurements::StandardMeasurement(reading)));
    addMeasurements(measurements);
}

// A measurement type calls this as a capture hands it a reading, through
// the mode's gate on the mode's thread, in capture order.
void TestMode::addMeasurement(Application::IMeasurementPtr measurement)
{
    if (!measurement)
        return;
    placeMeasurement(measurement);
}

void TestMode::placeMeasurement(Application::IMeasurementPtr measurement)
{
    // Looked up for each measurement, so a setting changed in the view applies from the next one
    // on.
    auto *dataView = dynamic_cast<Visualization::MeasurementsView *>(
        IWorkspace::view(QStringLiteral("Data"), 0));
    // The Data view's insert settings, or the defaults without a Data view.
    ::Pexaro::MeasurementInsertSettings settings;
    if (dataView) {
        settings.overwrite = dataView->overwrite();
        settings.insertMode = dataView->insertMode();
        settings.autoScroll = dataView->autoScroll();
        settings.replaceCount = dataView->replaceMeasurementCount();
        settings.markForExport = dataView->markForExport();
    }
    // Set before the measurement enters the project, so that views told of the new row read the
    // right mark.
    measurement->setMarkForExport(settings.markForExport);

    Application::MeasurementProject &project = *d->project;
    auto byInsertMode = [&]() {
        if (settings.insertMode == Visualization::InsertAtEnd)
            project.addMeasurement(measurement);
        else
            project.insertMeasurement(measurement, 0);
    };
    // Stays negative when nothing was placed singly before, or when that measurement has since
    // left the project. Overwriting one measurement then has no target, and the new one is simply
    // inserted.
    int const lastPosition = d->lastMeasurement ? project.indexOf(d->lastMeasurement) : -1;
    if (settings.overwrite && settings.replaceCount <= 1 && lastPosition >= 0) {
        // The new measurement goes in first, at the old one's position, and the old one is then
        // removed by its pointer, so its shifted position does no harm. With A, B, C and B placed
        // last, N gives A, N, B, C and then A, N, C.
        project.insertMeasurement(measurement, lastPosition);
        project.removeMeasurement(d->lastMeasurement);
    } else if (settings.overwrite && settings.replaceCount > 1
               && project.count() >= settings.replaceCount) {
        // Keeps a rolling set by dropping the measurement at the end opposite to the insertion.
        // With a replaceCount of 3 and A, B, C present, N gives B, C, N when inserting at the end
        // and N, A, B otherwise. One goes for each one that comes, so a project that already holds
        // five stays at five.
        if (settings.insertMode == Visualization::InsertAtEnd) {
            project.removeFirstMeasurement();
            project.addMeasurement(measurement);
        } else {
            project.removeLastMeasurement();
            project.insertMeasurement(measurement, 0);
        }
    } else {
        // Reached with overwriting off, with nothing to overwrite, or while the project holds
        // fewer than replaceCount measurements. With a count of 3, the first three are therefore
        // just inserted.
        byInsertMode();
    }
    // Changed only now, because the replacement above still needed the former one.
    d->lastMeasurement = measurement;
    setModified(true);
    emitMeasurementAdded(measurement);
    // Posted rather than sent, so the view scrolls from the event loop, after this method has
    // finished with the project. The event queue owns and deletes the event.
    if (settings.autoScroll && dataView)
        QCoreApplication::postEvent(
            dataView,
            new QEvent(QEvent::Type(Visualization::MeasurementsView::ScrollToVisibleEventType)));
    // autoShowFields() stands first because it has to reveal the fields even when there is no Data
    // view to tell.
    if (autoShowFields(measurement) && dataView)
        QCoreApplication::postEvent(
            dataView,
            new QEvent(QEvent::Type(Visualization::MeasurementsView::SynchronizeEventType)));
}

void TestMode::addMeasurements(QList<Application::IMeasurementPtr> measurements)
{
    if (measurements.isEmpty())
        return;
    placeMeasurements(measurements);
}

// A batch follows only the insert mode and automatic scrolling of the Data view. It does not
// overwrite, ignores replaceCount, sets no export mark and leaves lastMeasurement() as it was, so
// the next single overwrite still aims at the measurement last placed singly.
void TestMode::placeMeasurements(QList<Application::IMeasurementPtr> const &measurements)
{
    auto *dataView = dynamic_cast<Visualization::MeasurementsView *>(
        IWorkspace::view(QStringLiteral("Data"), 0));
    int const insertMode
        = dataView ? dataView->insertMode() : int(Visualization::InsertAtBeginning);
    // At the beginning the batch goes in as a block at position 0, ahead of what the project
    // already holds.
    if (insertMode == Visualization::InsertAtEnd)
        d->project->addMeasurements(measurements);
    else
        d->project->insertMeasurements(measurements, 0);
    setModified(true);
    if (dataView && dataView->autoScroll())
        QCoreApplication::postEvent(
            dataView,
            new QEvent(QEvent::Type(Visualization::MeasurementsView::ScrollToVisibleEventType)));
    // Each measurement is examined even after one has revealed a field, because another may carry
    // data for a field that is still hidden. The Data view gets one event for the whole batch.
    bool shown = false;
    for (Application::IMeasurementPtr const &measurement : measurements)
        if (measurement && autoShowFields(measurement))
            shown = true;
    // Sent after the fields are revealed, while placeMeasurement() announces its measurement
    // before that.
    emitMeasurementsAdded(measurements);
    if (shown && dataView)
        QCoreApplication::postEvent(
            dataView,
            new QEvent(QEvent::Type(Visualization::MeasurementsView::SynchronizeEventType)));
}

bool TestMode::autoShowFields(Application::IMeasurementPtr measurement)
{
    if (!measurement)
        return false;
    bool shown = false;
    // Walked as the one list the model keeps: a loop over the temporary
    // copy made the copy its own, a shared pointer per field at every
    // capture.
    QList<Application::MeasurementDataFieldPtr> const fields = d->model->fields();
    for (Application::MeasurementDataFieldPtr const &field : fields) {
        // Fields are only ever revealed here, not hidden. The data is asked for last, so visible
        // fields and those without autoShow() cost no lookup. A field hidden by hand appears again
        // with the next measurement that has data for it, as long as its autoShow() holds.
        if (field && !field->isVisible() && field->autoShow() && field->hasData(measurement)) {
            field->setVisible(true);
            shown = true;
        }
    }
    return shown;
}

void TestMode::close()
{
    // The loading state covers the clearing, so that code which checks it can tell this from an
    // edit. The modified mark is reset last, so that a change reported during the clearing cannot
    // leave it set.
    setLoading(true);
    d->model->clear();
    setLoading(false);
    setModified(false);
}

void TestMode::createViews()
{
    d->viewActions = new QActionGroup(this);
    d->viewActions->setExclusive(true);
    // A click travels from the action to the mapper, which turns it into the index given by
    // setMapping() and passes that to switchView().
    connect(d->viewMapper, &QSignalMapper::mappedInt, this, &TestMode::switchView);

    struct ViewRow
    {
        Application::IViewWidget *view;
        char const *name;
        char const *objectName;
        char const *title;
        char const *icon;
        char const *toolTip;
    };
    // The order of the rows is the order of the buttons and of the pages in the stack, and the
    // first row is the view shown at the start. placeMeasurement() and placeMeasurements() look
    // for a view called Data and fall back to defaults without it, so keep that row when changing
    // the table.
    ViewRow const rows[] = {
        { new Visualization::MeasurementsView(this), QT_TR_NOOP("Data"), "Data",
          QT_TR_NOOP("Measurement Data"), ":/calibrator/images/spreadsheet_72x72.png",
          QT_TR_NOOP("Displays measurement data in a grid format") },
        { new Visualization::CIEView(Spectrane::CIESpace(0), this), QT_TR_NOOP("CIE"), "CIE",
          QT_TR_NOOP("CIE"), ":/calibrator/images/cieview_64x64.png",
          QT_TR_NOOP("Displays measurements on a CIE chart") },
        { new Visualization::SpectralView(this), QT_TR_NOOP("Spectrum"), "Spectral View",
          QT_TR_NOOP("Spectral View"), ":/calibrator/images/spectrumview_64x64.png",
          QT_TR_NOOP("Displays spectral measurements on a chart") },
        { new Visualization::RawPixelsView(this), QT_TR_NOOP("Raw Pixels"), "Raw Pixels View",
          QT_TR_NOOP("Raw Pixels"), ":/calibrator/images/raw-pixels_49x64.png",
          QT_TR_NOOP("Displays measurement raw pixels characteristics") },
        { new Visualization::TrendView(this), QT_TR_NOOP("Trend"), "Trend View",
          QT_TR_NOOP("Trend View"), ":/calibrator/images/trend_64x64.png",
          QT_TR_NOOP("Displays measurement trends") },
    };
    int index = 0;
    for (ViewRow const &row : rows) {
        Application::IViewWidget *view = row.view;
        // The name is set first because the action below takes its text from it. The table holds
        // untranslated texts marked for translation, and tr() looks them up here.
        view->setName(tr(row.name));
        // Each view takes the one model: the Data, Spectrum and Raw Pixels
        // views as the measurement model they need, CIE and Trend as any model.
        if (auto *workspaceView = dynamic_cast<::Pexaro::IWorkspaceView *>(view))
            workspaceView->setModel(d->model);
        view->setObjectName(QString::fromLatin1(row.objectName));
        view->setWindowTitle(tr(row.title));
        auto *action = new QAction(QIcon(QString::fromLatin1(row.icon)), view->name(), this);
        action->setCheckable(true);
        action->setToolTip(tr(row.toolTip));
        connect(action, &QAction::triggered, d->viewMapper, qOverload<>(&QSignalMapper::map));
        view->setAction(action);
        d->viewsToolBar->addAction(action);
        d->viewActions->addAction(action);
        // The index has to equal the view's position in the stack. It does because the mapping,
        // addWidget() and the increment happen once for each row.
        d->viewMapper->setMapping(action, index);
        d->viewStack->addWidget(view);
        addView(view, 0);
        ++index;
    }
    d->viewStack->setCurrentIndex(0);
}

void TestMode::switchView(int index)
{
    d->viewStack->setCurrentIndex(index);
    // A click has already checked its button, but a call from code has not, so the button is
    // brought into line here. setChecked() does not emit triggered(), so this does not lead back
    // into switchView(). An index without a mapping gives null and is passed over.
    if (auto *action = qobject_cast<QAction *>(d->viewMapper->mapping(index)))
        if (!action->isChecked())
            action->setChecked(true);
}

void TestMode::currentViewChanged(int index)
{
    if (!d->exportCommand)
        return;
    // An index of -1, sent when the stack becomes empty, gives no widget, and the command is then
    // disabled. The command belongs to the whole program, so its state follows this page's current
    // view.
    auto *view = dynamic_cast<Application::IView *>(d->viewStack->widget(index));
    d->exportCommand->setEnabled(view && view->canExportData());
}

QSharedPointer<Application::MeasurementProject> TestMode::project() const
{
    return d->project;
}

Application::HierarchicalMeasurementsModel *TestMode::model() const
{
    // The page keeps ownership, so callers must not delete the model or use it after the page is
    // gone.
    return d->model;
}

QHash<int, Application::MeasurementDataFieldPtr> TestMode::dataFields() const
{
    return d->fields;
}

QStackedLayout *TestMode::viewStack() const
{
    return d->viewStack;
}

QToolBar *TestMode::viewsToolBar() const
{
    return d->viewsToolBar;
}

QList<QAction *> TestMode::viewActions() const
{
    // The list is empty until createViews() has made the group. After that the actions come in the
    // order of the views.
    return d->viewActions ? d->viewActions->actions() : QList<QAction *>();
}

Application::IMeasurementPtr TestMode::lastMeasurement() const
{
    // The measurement last placed singly. Batches do not change it, and it may no longer be in the
    // project.
    return d->lastMeasurement;
}

} // namespace Calibrator
