/*
 * Runs the CRI view: a chart page and a data page stacked beside a list of measurements. One
 * source model feeds the list through a proxy, the chart directly, and the table through the index
 * model with a transposing model on top. connectModels wires these and onPaused takes them apart
 * again. A reference reading reaches chart and table as the same spectrum. Since the table is
 * transposed, its columns are source rows, and header clicks and menus use that to find the
 * measurements to edit or remove. The page and the list's visibility are saved and restored as the
 * view's state.
 */
#include "criview.h"

#include "crimeasurementproxymodel.h"
#include "criplot.h"
#include "critable.h"

#include "../common/measurementslistview.h"
#include "../common/measurementslistwidget.h"
#include "../common/signedexport.h"
#include "../common/viewdialogs.h"
#include "../common/viewframe.h"
#include "../common/viewstate.h"

#include "../viewbinding.h"

#include <colorimeter/ireadings.h>
#include <corvane/measurementtypes/measurementmanager.h>
#include <corvane/model/datafieldid.h>
#include <corvane/model/hierarchicalmeasurementsmodel.h>
#include <corvane/model/measurementproject.h>
#include <corvane/model/measurementproxymodel.h>
#include <corvane/shell/iapplication.h>
#include <corvane/workspace/iworkspacewidget.h>

#include <spectrane/spectra/spectrum.h>

#include <utils/dialogs/dialogseam.h>
#include <utils/models/transposeproxymodel.h>
#include <utils/widgets/skinnysplitter.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QStackedWidget>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace PEXARO_VIEWS_NAMESPACE {

namespace FieldId = Application::DataFieldId;

namespace Internal {

// The raw pointers are not owned here: the constructor creates the widgets, models and actions
// under Qt parents, which delete them.
class CRIViewPrivate
{
public:
    QToolBar *chartToolBar = nullptr;
    QToolBar *dataToolBar = nullptr;
    CRIPlot *plot = nullptr;
    // Null once the model is deleted elsewhere; methods that use it test for that.
    QPointer<Application::HierarchicalMeasurementsModel> sourceModel;
    QAction *modeAction = nullptr;
    Utils::SkinnySplitter *splitter = nullptr;
    MeasurementsListWidget *listPanel = nullptr;
    MeasurementsListView *listView = nullptr;
    CRIDataWidget *dataPanel = nullptr;
    Application::MeasurementProxyModel *listModel = nullptr;
    CRIMeasurementProxyModel *tableModel = nullptr;
    // One transposing model for the table's whole life.
    Utils::TransposeProxyModel *transposed = nullptr;
    QStackedWidget *pages = nullptr;
    QWidget *chartPage = nullptr;
    QWidget *dataPage = nullptr;
    Meter::IReadingPtr reference;
    // Has to agree with the page on show, because setViewMode does nothing when the mode is
    // unchanged.
    CRIView::CRIViewMode mode = CRIView::DataMode;
};

} // namespace Internal

namespace {

QString const automaticReference
    = QStringLiteral("Calculated using an automatically created reference.");
// The text starts past the 19-pixel arrow of the border image, never over
// it.
QString const switchStyle = QStringLiteral(
    "QToolButton { color:white; border-image: url(" PEXARO_VIEWS_RESOURCE_PREFIX
    "images/panel_button_checked.png) 2 2 "
    "2 19; border-width: 2px 2px 2px 19px; padding-left: 4; padding-right: 4; padding-top:2; "
    "padding-bottom :2 } QToolButton::menu-indicator { width:0; height:0 }");

// Each link from workspace to manager may be absent, and then the result is null and the models
// get no map.
Application::MeasurementColorMap const *criViewColorMapOf(Application::IWorkspaceWidget *workspace)
{
    Application::IApplication *application = workspace ? workspace->application() : nullptr;
    Application::MeasurementManager *manager
        = application ? application->measurementManager() : nullptr;
    return manager ? manager->colorMap() : nullptr;
}

QToolBar *criViewMakeToolBar(QString const &title, QWidget *parent)
{
    auto *bar = new QToolBar(title, parent);
    bar->setIconSize(QSize(16, 16));
    // An action without an icon, like the two page switches, is still shown by its text.
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    bar->setStyleSheet(QStringLiteral("QToolBar { border: 0px }"));
    bar->setContentsMargins(0, 0, 0, 0);
    bar->setFixedHeight(24);
    return bar;
}

// The button exists only once the action has been added to the bar; called earlier, this would
// find none and style nothing.
void styleSwitch(QToolBar *bar, QAction *action)
{
    if (auto *button = qobject_cast<QToolButton *>(bar->widgetForAction(action))) {
        button->setContentsMargins(0, 0, 0, 0);
        button->setStyleSheet(switchStyle);
    }
}

} // namespace

CRIView::CRIView(Application::IWorkspaceWidget *workspace)
    : Application::IViewWidget(QStringLiteral("CRI View"), workspace)
    , d(new Internal::CRIViewPrivate)
{
    Application::MeasurementColorMap const *colors = criViewColorMapOf(workspace);
    d->listModel = new Application::MeasurementProxyModel(this);
    d->listModel->setColorMap(colors);
    d->tableModel = new CRIMeasurementProxyModel(this);
    d->tableModel->setColorMap(colors);

    // The frame first, then each part where it stays: a part measured under
    // the style sheet and then moved is polished again with all it contains.
    d->splitter = new Utils::SkinnySplitter(Qt::Horizontal, this);
    Internal::fillWith(this, d->splitter);
    d->pages = new QStackedWidget(d->splitter);
    d->chartPage = Internal::makeColumn(d->pages);
    d->dataPage = Internal::makeColumn(d->pages);
    d->plot = new CRIPlot(d->chartPage);
    d->chartToolBar = criViewMakeToolBar(tr("CRI Chart Toolbar"), this);
    d->listPanel = new MeasurementsListWidget(d->splitter);
    d->listView = d->listPanel->measurementList();
    d->dataPanel = new CRIDataWidget(d->dataPage);
    d->dataToolBar = criViewMakeToolBar(tr("CRI Data Toolbar"), this);
    d->transposed = new Utils::TransposeProxyModel(d->dataPanel);

    // Needs both toolbars and the plot, whose mode picks the icon of the mode action.
    addToolBarActions();

    Internal::fillChartSide(d->chartPage, d->chartToolBar, d->plot);
    Internal::fillChartSide(d->dataPage, d->dataToolBar, d->dataPanel);
    d->pages->addWidget(d->chartPage);
    d->pages->addWidget(d->dataPage);
    d->pages->setCurrentWidget(d->chartPage);

    d->splitter->setStretchFactor(0, 7);
    // Pane 1 is the list panel, the second child made under the splitter. Dragging cannot fold it
    // away; toggleDataView hides it.
    d->splitter->setCollapsible(1, false);

    connectTableHeaders();

    d->mode = DataMode;
    // Set directly: the mode is already DataMode, so setViewMode would return without turning the
    // page.
    d->pages->setCurrentWidget(d->dataPage);
    d->dataPanel->setDescription(tr("Calculated using an automatically created reference."));
}

void CRIView::connectTableHeaders()
{
    QTableView *table = d->dataPanel->table()->tableView();
    // Headers emit customContextMenuRequested only under this policy. The connections belong to
    // the header objects CRITable installed; a header replaced later would have to be connected
    // anew.
    table->verticalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(table->verticalHeader(), &QHeaderView::customContextMenuRequested, this,
            &CRIView::verticalHeaderCustomContextMenuRequested);
    table->horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(table->horizontalHeader(), &QHeaderView::customContextMenuRequested, this,
            &CRIView::horizontalHeaderCustomContextMenuRequested);
    connect(table->horizontalHeader(), &QHeaderView::sectionDoubleClicked, this,
            &CRIView::horizontalHeaderDoubleClicked);
    connect(table->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &CRIView::horizontalHeaderClicked);
}

void CRIView::addToolBarActions()
{
    auto *toData = new QAction(tr("Switch to data"), this);
    connect(toData, &QAction::triggered, this, &CRIView::switchToData);
    d->chartToolBar->addAction(toData);
    styleSwitch(d->chartToolBar, toData);
    auto *toChart = new QAction(tr("Switch to chart"), this);
    connect(toChart, &QAction::triggered, this, &CRIView::switchToChart);
    d->dataToolBar->addAction(toChart);
    styleSwitch(d->dataToolBar, toChart);
    // One action in both toolbars, so the list can be toggled from either page. The mode action
    // further down concerns the chart alone and sits only in its bar.
    auto *toggleList
        = new QAction(QIcon(QStringLiteral(PEXARO_VIEWS_RESOURCE_PREFIX "images/table_16x16.png")),
                      tr("Toggle measurement list"), this);
    connect(toggleList, &QAction::triggered, this, &CRIView::toggleDataView);
    d->chartToolBar->addAction(toggleList);
    d->dataToolBar->addAction(toggleList);
    d->modeAction = new QAction(tr("Toggle Mode"), this);
    connect(d->modeAction, &QAction::triggered, this, &CRIView::toggleMode);
    d->chartToolBar->addAction(d->modeAction);
    // Comes last because it needs the mode action to exist.
    updateModeIcon();
}

CRIView::~CRIView() = default;

CRIView::CRIViewMode CRIView::viewMode() const
{
    return d->mode;
}

CRIPlot *CRIView::plot() const
{
    return d->plot;
}

CRIDataWidget *CRIView::dataPanel() const
{
    return d->dataPanel;
}

CRIMeasurementProxyModel *CRIView::tableModel() const
{
    return d->tableModel;
}

MeasurementsListWidget *CRIView::listPanel() const
{
    return d->listPanel;
}

MeasurementsListView *CRIView::listView() const
{
    return d->listView;
}

QStackedWidget *CRIView::pages() const
{
    return d->pages;
}

QToolBar *CRIView::chartToolBar() const
{
    return d->chartToolBar;
}

QToolBar *CRIView::dataToolBar() const
{
    return d->dataToolBar;
}

QAction *CRIView::modeAction() const
{
    return d->modeAction;
}

Meter::IReadingPtr CRIView::reference() const
{
    return d->reference;
}

bool CRIView::canExportData() const
{
    // Offered even with an empty table; exportData itself tells the user when there is nothing to
    // write.
    return true;
}

void CRIView::setModel(QAbstractItemModel *model)
{
    // A model of another type becomes null here, and connectModels then empties the list, chart
    // and table.
    d->sourceModel = qobject_cast<Application::HierarchicalMeasurementsModel *>(model);
    connectModels();
    selectModelColumns();
}

Application::HierarchicalMeasurementsModel *CRIView::model() const
{
    return d->sourceModel;
}

// Hands the source to the list, chart and table; used both for a new model and on resuming. Chart
// and table model get the source itself and not the list's proxy, so their row numbers are source
// rows.
void CRIView::connectModels()
{
    Application::HierarchicalMeasurementsModel *source = d->sourceModel;
    d->listModel->setSourceModel(source);
    d->listView->setModel(d->listModel);
    d->plot->setModel(source);
    d->tableModel->setSourceModel(source);
    d->transposed->setSourceModel(d->tableModel);
    d->dataPanel->table()->setModel(d->transposed);
    // Has to follow the list view's setModel, since an item view makes a new selection model
    // whenever its model is set; one fetched earlier would be the old one.
    d->plot->setSelectionModel(d->listView->selectionModel());
}

// Cuts every part off from the source, so changes to it cause no work while the view is paused.
// The source pointer, the mode and the reference are kept, and onResumed needs only to connect
// again. The transposing model stays on the table model, which is empty meanwhile.
void CRIView::onPaused()
{
    d->listModel->setSourceModel(nullptr);
    d->listView->setModel(nullptr);
    d->plot->setModel(nullptr);
    d->tableModel->setSourceModel(nullptr);
    d->dataPanel->table()->setModel(nullptr);
    d->plot->setSelectionModel(nullptr);
}

void CRIView::onResumed()
{
    connectModels();
}

// Gives the list four columns: name, u, v and colour temperature. The fields stay with the list's
// proxy, so resuming does not set them again.
void CRIView::selectModelColumns()
{
    using Formatter = Bound::MeasurementDataFormatter;
    QString const colorimetry = QStringLiteral("Colorimetry");
    QString const plain = QStringLiteral("%1");
    QList<Application::MeasurementDataFieldPtr> fields;
    fields << Application::MeasurementDataFieldPtr(new Application::MeasurementTextDataField(
        &Formatter::measurementName, FieldId::ViewColumn, tr("Name"), tr("Name"),
        QStringLiteral("General"), false, false, false));
    fields << Application::MeasurementDataFieldPtr(
        new Application::MeasurementTextDataField(&Formatter::CIEu, FieldId::CIEu, tr("u"), tr("u"),
                                                  colorimetry, 1.0, plain, true, false, false));
    fields << Application::MeasurementDataFieldPtr(
        new Application::MeasurementTextDataField(&Formatter::CIEv, FieldId::CIEv, tr("v"), tr("v"),
                                                  colorimetry, 1.0, plain, true, false, false));
    fields << Application::MeasurementDataFieldPtr(new Application::MeasurementTextDataField(
        &Formatter::k_CCT, FieldId::CCT, tr("CCT"), tr("CCT"), colorimetry, 1.0,
        QStringLiteral("%1 \u00b0K"), true, false, true));
    d->listModel->setFields(fields);
}

void CRIView::setReference(Meter::IReadingPtr reading)
{
    // Compares the reading objects, not what they measured.
    if (reading == d->reference)
        return;
    d->reference = reading;
    QSharedPointer<Spectrane::Spectrum> spectrum;
    // Null for no reading as well as for one that is not spectral; in both cases the indices are
    // computed against an automatic reference.
    if (auto *spectral = dynamic_cast<Colorimeter::ISpectralReading *>(reading.data()))
        spectrum = spectral->spectrum();
    // An empty spectrum counts as no reference, as in the chart's computation, so the description
    // tells the user that one is created automatically. With a usable one the description is
    // blank.
    bool const usable = spectrum && !spectrum->isEmpty();
    d->dataPanel->setDescription(usable ? QString() : automaticReference);
    // Table and chart get the same object, so that their values agree.
    d->tableModel->setReference(spectrum);
    d->plot->setReference(spectrum);
}

void CRIView::setViewMode(CRIViewMode mode)
{
    if (mode == d->mode)
        return;
    d->mode = mode;
    d->pages->setCurrentWidget(mode == ChartMode ? d->chartPage : d->dataPage);
}

void CRIView::switchToChart()
{
    setViewMode(ChartMode);
}

void CRIView::switchToData()
{
    setViewMode(DataMode);
}

void CRIView::toggleDataView()
{
    d->listPanel->setVisible(!d->listPanel->isVisible());
}

void CRIView::toggleMode()
{
    // The chart reloads its curves on the change; the icon is updated after it and so shows the
    // mode now in effect.
    d->plot->setCRIMode(d->plot->criMode() == CRIPlot::SingleMode ? CRIPlot::MultiMode
                                                                  : CRIPlot::SingleMode);
    updateModeIcon();
}

void CRIView::updateModeIcon()
{
    d->modeAction->setIcon(
        QIcon(d->plot->criMode() == CRIPlot::SingleMode
                  ? QStringLiteral(PEXARO_VIEWS_RESOURCE_PREFIX "images/polar-single_16x16.png")
                  : QStringLiteral(PEXARO_VIEWS_RESOURCE_PREFIX "images/polar-multi_16x16.png")));
}

// Copies the chart as an image whichever page is showing. The clipboard takes ownership of the
// mime data.
void CRIView::copy()
{
    QImage const image = d->plot->image();
    auto *mime = new QMimeData;
    if (!image.isNull())
        mime->setImageData(QVariant(image));
    QApplication::clipboard()->setMimeData(mime, QClipboard::Clipboard);
}

void CRIView::exportData()
{
    CRITable *table = d->dataPanel->table();
    QLatin1Char const comma(',');
    // Tested without headers, because titles alone would make an empty table look filled. The
    // comma serves this check only; the export below is handed its own separator.
    if (!Internal::SignedExport::holdsValues(table->allText(comma, false, false), comma)) {
        Internal::SignedExport::tellNothingToExport(this, QStringLiteral("CRI"));
        return;
    }
    Internal::SignedExport::run(
        this, [table](QLatin1Char separator) { return table->allText(separator, true, false); },
        Internal::SignedExport::LeaveEmptyTextUnsigned);
}

// Turns a source row, which is also a table column, into the project's shared pointer to its
// measurement. The result is null when the row, the source or the project does not provide one.
Application::IMeasurementPtr CRIView::measurement(int sourceRow) const
{
    Application::HierarchicalMeasurementsModel *source = d->sourceModel;
    // A position beyond the last column arrives here as -1.
    if (!source || sourceRow < 0)
        return {};
    // Asked of the source itself: only its own indexes carry a MeasurementNode as internal
    // pointer, those of a proxy do not. For an invalid index the pointer is null.
    QModelIndex const index = source->index(sourceRow, 0);
    auto *node = static_cast<Application::MeasurementNode *>(index.internalPointer());
    if (!index.isValid() || !node || !node->measurement() || !source->project())
        return {};
    return source->project()->findMeasurement(node->measurement().data());
}

Application::IMeasurementList CRIView::sectionMeasurements(int section) const
{
    Application::IMeasurementList list;
    if (Application::IMeasurementPtr const m = measurement(section))
        list << m;
    return list;
}

Application::IMeasurementList CRIView::headerMeasurements(QPoint const &pos) const
{
    QTableView *table = d->dataPanel->table()->tableView();
    QItemSelectionModel *selection = table->selectionModel();
    QList<int> columns;
    // A selection takes precedence over the place clicked. Fully selected columns come first; if
    // there are none, the columns of the single selected cells count.
    if (selection && selection->hasSelection()) {
        for (QModelIndex const &index : selection->selectedColumns())
            columns << index.column();
        if (columns.isEmpty())
            for (QModelIndex const &index : selection->selectedIndexes())
                columns << index.column();
    } else {
        // Header and table view share their horizontal axis, so the x of the click finds the
        // column.
        columns << table->columnAt(pos.x());
    }
    Application::IMeasurementList list;
    for (int column : qAsConst(columns)) {
        Application::IMeasurementPtr const m = measurement(column);
        // Several cells of one column name the same measurement: cells in columns 2, 2 and 5 give
        // the measurements of rows 2 and 5, each once.
        if (m && !list.contains(m))
            list << m;
    }
    return list;
}

Application::IMeasurementList CRIView::highlightedMeasurements() const
{
    Application::IMeasurementList list;
    QItemSelectionModel *selection = d->dataPanel->table()->tableView()->selectionModel();
    if (!selection)
        return list;
    // Here any selected cell counts, whether or not its whole column is selected.
    for (QModelIndex const &index : selection->selectedIndexes()) {
        Application::IMeasurementPtr const m = measurement(index.column());
        if (m && !list.contains(m))
            list << m;
    }
    return list;
}

// Builds the menu for the columns chosen, or returns null when they hold no measurement. The
// caller takes the menu and deletes it.
QMenu *CRIView::createHeaderMenu(QPoint const &pos)
{
    Application::IMeasurementList const measurements = headerMeasurements(pos);
    if (measurements.isEmpty())
        return nullptr;
    QString names;
    for (Application::IMeasurementPtr const &m : measurements) {
        if (!names.isEmpty())
            names += QLatin1Char(',');
        names += m->name();
        // The length is tested after a whole name is added, so names are not cut in the middle:
        // Lamp 1 has 6 characters and goes on, Lamp 1,Lamp 2 has 13 and stops with dots.
        if (names.size() >= 11) {
            names += QStringLiteral("...");
            break;
        }
    }
    auto *menu = new QMenu(this);
    // The actions carry the list itself, so their slots work on the measurements named in the menu
    // and not on whatever is selected later.
    QVariant const data = QVariant::fromValue(measurements);
    QAction *edit = menu->addAction(
        QIcon(QStringLiteral(PEXARO_VIEWS_RESOURCE_PREFIX "images/edit-icon_16x16.png")),
        tr("Edit %1").arg(names));
    edit->setData(data);
    connect(edit, &QAction::triggered, this, &CRIView::editMeasurements);
    QAction *remove = menu->addAction(
        QIcon(QStringLiteral(PEXARO_VIEWS_RESOURCE_PREFIX "images/delete-column-icon_12x12.png")),
        tr("Remove %1").arg(names));
    remove->setData(data);
    connect(remove, &QAction::triggered, this, &CRIView::maybeRemoveMeasurements);
    return menu;
}

void CRIView::horizontalHeaderCustomContextMenuRequested(QPoint const &pos)
{
    QHeaderView *header = d->dataPanel->table()->tableView()->horizontalHeader();
    // exec returns only after the menu has closed and the chosen action has run, so the menu can
    // be deleted at the end of this scope.
    std::unique_ptr<QMenu> menu(createHeaderMenu(pos));
    if (menu)
        menu->exec(header->mapToGlobal(pos));
}

void CRIView::horizontalHeaderDoubleClicked(int section)
{
    // Only the section double-clicked counts here, not the selection. Without an edit dialog
    // registered in viewDialogs nothing happens.
    Application::IMeasurementList const list = sectionMeasurements(section);
    if (!list.isEmpty() && viewDialogs().editMeasurements)
        viewDialogs().editMeasurements(this, list);
}

void CRIView::horizontalHeaderClicked(int) { }

void CRIView::verticalHeaderCustomContextMenuRequested(QPoint const &) { }

// Works only inside a slot called by an action's signal. Called in another way there is no sending
// action, and the list is empty.
Application::IMeasurementList CRIView::actionMeasurements() const
{
    auto *action = qobject_cast<QAction *>(sender());
    return action ? action->data().value<Application::IMeasurementList>()
                  : Application::IMeasurementList();
}

void CRIView::editMeasurements()
{
    if (viewDialogs().editMeasurements)
        viewDialogs().editMeasurements(this, actionMeasurements());
}

void CRIView::maybeRemoveMeasurements()
{
    // The measurements the menu named; the highlighted cells when the
    // request came from elsewhere.
    Application::IMeasurementList measurements = actionMeasurements();
    if (measurements.isEmpty())
        measurements = highlightedMeasurements();
    if (measurements.isEmpty())
        return;
    QMessageBox::StandardButton const answer = Utils::ask(
        this,
        Utils::okCancelQuestion(
            QMessageBox::Critical, tr("Remove measurement"),
            tr("Are you sure you want to remove the measurements currently highlighted?"))
            .withFlags(Qt::Sheet));
    // Any other answer, closing the question included, leaves the measurements in place.
    if (answer == QMessageBox::Ok)
        remove(measurements);
}

// For an answer obtained elsewhere: only Ok removes, and the measurements are those of the cells
// selected at this moment.
void CRIView::removeMeasurements(int answer)
{
    if (answer == QMessageBox::Ok)
        remove(highlightedMeasurements());
}

// Removal goes through the project, not through the model's rows. An empty list, no source or no
// project makes it do nothing.
void CRIView::remove(Application::IMeasurementList const &measurements)
{
    Application::HierarchicalMeasurementsModel *source = d->sourceModel;
    if (!measurements.isEmpty() && source && source->project())
        source->project()->removeMeasurements(measurements);
}

void CRIView::contextMenuEvent(QContextMenuEvent *event)
{
    // Accepted so that a right click in the view does not travel on to the parent's menu.
    event->accept();
}

// A view just made shows its data page and its MEASUREMENTS panel.
QByteArray CRIView::madeState()
{
    using Internal::ViewState;
    QVariantMap map;
    map.insert(QStringLiteral("CRIViewMode"), ViewState::shortValue(DataMode));
    map.insert(QStringLiteral("IsDataViewVisible"), ViewState::shortValue(1));
    return ViewState::write(map);
}

// Writes the same two keys as madeState, the ones restoreState reads. The chart's single or multi
// mode and the reference are not part of the state.
QByteArray CRIView::saveState() const
{
    using Internal::ViewState;
    QVariantMap map;
    map.insert(QStringLiteral("CRIViewMode"), ViewState::shortValue(d->mode));
    // The user's choice, not whether the panel shows right now: a view that
    // is not the current one shows nothing.
    map.insert(QStringLiteral("IsDataViewVisible"),
               ViewState::shortValue(d->listPanel->isHidden() ? 0 : 1));
    return ViewState::write(map);
}

bool CRIView::restoreState(QByteArray const &state)
{
    using Internal::ViewState;
    QVariantMap map;
    // A state that cannot be read changes nothing and is reported as false.
    if (!ViewState::read(state, map))
        return false;
    short const mode = ViewState::toShort(map.value(QStringLiteral("CRIViewMode")));
    // A mode this view does not have is dropped.
    if (mode == ChartMode || mode == DataMode)
        setViewMode(static_cast<CRIViewMode>(mode));
    // Any value but 0 shows the panel. Setting it explicitly also sets what isHidden reports, so
    // saving afterwards gives the same choice again.
    d->listPanel->setVisible(ViewState::toShort(map.value(QStringLiteral("IsDataViewVisible")))
                             != 0);
    return true;
}

} // namespace PEXARO_VIEWS_NAMESPACE
