/*
 * Builds a workspace view that shows raw detector pixels as a chart or as a table, along with a
 * list of the measurements. One model feeds the plot directly, the list through a proxy, and the
 * table through a raw-pixel proxy and a transposing one, so a measurement is a row in the list but
 * a column in the table. The list's selection model also goes to the plot. One setter spreads the
 * pixel data type to actions, description, proxy and plot. Header menus lead from a table column
 * back to the project's measurement. Pausing detaches the models and resuming attaches them again.
 */
#include "rawpixelsview.h"

#include "rawpixelsmeasurementproxymodel.h"
#include "rawpixelstable.h"
#include "testmodecolumns.h"
#include "ui_rawpixelsview.h"

#include <pexaro/views/common/measurementslistview.h>
#include <pexaro/views/common/measurementslistwidget.h>
#include <pexaro/views/common/signedexport.h>
#include <pexaro/views/common/viewdialogs.h>
#include <pexaro/views/common/viewstate.h>

#include <corvane/measurementtypes/measurementmanager.h>
#include <corvane/model/hierarchicalmeasurementsmodel.h>
#include <corvane/model/measurement.h>
#include <corvane/model/measurementproject.h>
#include <corvane/model/measurementproxymodel.h>
#include <corvane/shell/iapplication.h>
#include <corvane/workspace/iworkspacewidget.h>

#include <utils/dialogs/dialogseam.h>
#include <utils/models/transposeproxymodel.h>
#include <utils/widgets/skinnysplitter.h>

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QSignalMapper>
#include <QStackedWidget>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>

namespace Visualization {
namespace Internal {

// The raw pointers here own nothing. The widgets belong to the form's widget tree, and the proxies
// and actions are children of the view, directly or through the action group; the model comes from
// outside.
class RawPixelsViewPrivate
{
public:
    QToolBar *chartToolBar = nullptr;
    QToolBar *dataToolBar = nullptr;
    RawPixelsPlot *plot = nullptr;
    // Stays set while the view is paused, because onResumed connects the models again from it.
    Application::HierarchicalMeasurementsModel *model = nullptr;
    QSignalMapper *pixelMapper = nullptr;
    QActionGroup *pixelGroup = nullptr;
    // Indexed by the integer value of the pixel data type, 0 to 2.
    QAction *pixelActions[3] = { nullptr, nullptr, nullptr };
    QAction *modeAction = nullptr;
    Utils::SkinnySplitter *splitter = nullptr;
    MeasurementsListWidget *listPanel = nullptr;
    MeasurementsListView *listView = nullptr;
    RawPixelsDataWidget *dataWidget = nullptr;
    Application::MeasurementProxyModel *listProxy = nullptr;
    RawPixelsMeasurementProxyModel *rawProxy = nullptr;
    // The one transposing proxy over the raw-pixel proxy, made on first use
    // and kept across pauses.
    QPointer<Utils::TransposeProxyModel> transpose;
    QStackedWidget *stack = nullptr;
    QWidget *chartPage = nullptr;
    QWidget *dataPage = nullptr;
    // Has to lie in 0 to 2: addPixelDataTypeActions uses it as an index into pixelActions without
    // a range check.
    Colorimeter::PixelDataType pixelDataType = Colorimeter::PixelDataType(2);
    RawPixelsViewMode viewMode = RawPixelsChartMode;
};

} // namespace Internal

namespace {

// Gives null as soon as one link is absent: workspace, application or manager. The constructor
// passes the result on to both proxies as it is.
Application::MeasurementColorMap const *rawPixelsColorMap(Application::IWorkspaceWidget *workspace)
{
    Application::IApplication *application = workspace ? workspace->application() : nullptr;
    Application::MeasurementManager *manager
        = application ? application->measurementManager() : nullptr;
    return manager ? manager->colorMap() : nullptr;
}

// The text starts past the 19-pixel arrow of the border image, never over
// it.
QString const rawPixelsButtonStyle = QStringLiteral(
    "QToolButton { color:white; border-image: url(:/visualization/images/panel_button_checked.png) "
    "2 2 2 19; border-width: 2px 2px 2px 19px; padding-left: 4; padding-right: 4; "
    "padding-top:2; padding-bottom :2 } QToolButton::menu-indicator { width:0; height:0 }");

void setUpRawPixelsToolBar(QToolBar *bar)
{
    bar->setIconSize(QSize(16, 16));
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    bar->setStyleSheet(QStringLiteral("QToolBar { border: 0px }"));
    bar->setContentsMargins(0, 0, 0, 0);
    bar->setFixedHeight(24);
}

// The numbers follow the order of the actions in addPixelDataTypeActions. An unknown type gives an
// empty description.
QString rawPixelsDescription(int type)
{
    switch (type) {
    case 0:
        return QStringLiteral("Light");
    case 1:
        return QStringLiteral("Dark");
    case 2:
        return QStringLiteral("Difference (Light - Dark)");
    default:
        return QString();
    }
}

} // namespace

RawPixelsView::RawPixelsView(Application::IWorkspaceWidget *workspace)
    : Application::IViewWidget(QStringLiteral("RawPixels View"), workspace)
    , d(new Internal::RawPixelsViewPrivate)
{
    Application::MeasurementColorMap const *colorMap = rawPixelsColorMap(workspace);
    d->listProxy = new Application::MeasurementProxyModel(this);
    d->listProxy->setColorMap(colorMap);
    d->rawProxy = new RawPixelsMeasurementProxyModel(this);
    d->rawProxy->setColorMap(colorMap);

    ::Visualization::Ui::RawPixelsView form;
    // The form object is a local holding only pointers. The widgets it creates are children of the
    // view and outlive it, so the pointers needed later are copied out below.
    form.setupUi(this);
    d->splitter = form.splitter;
    d->stack = form.stack;
    d->chartPage = form.chartPage;
    d->dataPage = form.dataPage;
    d->plot = form.plot;
    d->chartToolBar = form.chartToolBar;
    setUpRawPixelsToolBar(d->chartToolBar);
    d->listPanel = form.listPanel;
    d->listView = d->listPanel->measurementList();
    d->dataWidget = form.Visualization__RawPixelsDataWidget;
    d->dataToolBar = form.dataToolBar;
    setUpRawPixelsToolBar(d->dataToolBar);
    d->splitter->setStretchFactor(0, 7);
    d->splitter->setCollapsible(1, false);

    // These calls need the tool bars and the data widget taken from the form above. Their order is
    // also the order on the chart's bar: switch, list toggle, three pixel types, then the mode
    // action.
    addSwitchActions();
    addPixelDataTypeActions();
    // The chart's one curve or all curves; the view's own way to the
    // plot's mode, which its tool bars would otherwise not offer.
    d->modeAction
        = new QAction(QIcon(QStringLiteral(":/visualization/images/polar-single_16x16.png")),
                      tr("Toggle single or all measurements"), this);
    connect(d->modeAction, &QAction::triggered, this, &RawPixelsView::toggleMode);
    d->chartToolBar->addAction(d->modeAction);

    // The pages were laid out before the bars got their actions and the
    // table its description, and a hidden page is not told when what it
    // holds grows: each part and page gives its sizes afresh.
    for (QWidget *part : std::initializer_list<QWidget *> {
             d->chartToolBar, d->plot, d->dataToolBar, d->dataWidget, d->chartPage, d->dataPage })
        part->updateGeometry();
    connectTableHeaders();

    // The stored mode starts as the chart, so this call gets past the check in switchToData and
    // really turns the stack to the data page.
    setViewMode(RawPixelsDataMode);
}

void RawPixelsView::addSwitchActions()
{
    auto *toData = new QAction(tr("Switch to data"), this);
    connect(toData, &QAction::triggered, this, &RawPixelsView::switchToData);
    d->chartToolBar->addAction(toData);
    auto *toChart = new QAction(tr("Switch to chart"), this);
    connect(toChart, &QAction::triggered, this, &RawPixelsView::switchToChart);
    d->dataToolBar->addAction(toChart);
    // A bar makes the button for an action when the action is added, so the styling has to come
    // after addAction. The bars are icon-only, but these two actions have no icon, and Qt then
    // shows their text.
    for (auto pair : { qMakePair(d->chartToolBar, toData), qMakePair(d->dataToolBar, toChart) }) {
        if (QWidget *button = pair.first->widgetForAction(pair.second)) {
            button->setContentsMargins(0, 0, 0, 0);
            button->setStyleSheet(rawPixelsButtonStyle);
        }
    }

    // One action sits on both bars, so the list can be toggled from either page.
    auto *toggleList = new QAction(QIcon(QStringLiteral(":/visualization/images/table_16x16.png")),
                                   tr("Toggle measurement list"), this);
    connect(toggleList, &QAction::triggered, this, &RawPixelsView::toggleDataView);
    d->chartToolBar->addAction(toggleList);
    d->dataToolBar->addAction(toggleList);
}

// Makes one checkable action per pixel data type and puts it on both bars. A click runs through
// the signal mapper, which turns the action into its number: the Dark action is entry 1, so
// setPixelDataType(1) is called and the description becomes "Dark".
void RawPixelsView::addPixelDataTypeActions()
{
    d->pixelMapper = new QSignalMapper(this);
    connect(d->pixelMapper, &QSignalMapper::mappedInt, this,
            QOverload<int>::of(&RawPixelsView::setPixelDataType));
    d->pixelGroup = new QActionGroup(this);
    d->pixelGroup->setExclusive(true);
    struct PixelEntry
    {
        char const *text;
        char const *icon;
    };
    // The position of an entry is its pixel data type, so reordering these lines would change what
    // each action selects.
    PixelEntry const entries[] = {
        { QT_TR_NOOP("Raw Pixels (Light)"), ":/visualization/images/raw-light_16x16.png" },
        { QT_TR_NOOP("Raw Pixels (Dark)"), ":/visualization/images/raw-dark_16x16.png" },
        { QT_TR_NOOP("Raw Pixels (Light - Dark)"),
          ":/visualization/images/raw-difference_16x16.png" },
    };
    for (int i = 0; i < 3; ++i) {
        // With the group as parent the action joins it at once, which makes the three exclude each
        // other.
        auto *action = new QAction(QIcon(QLatin1String(entries[i].icon)), tr(entries[i].text),
                                   d->pixelGroup);
        action->setCheckable(true);
        d->pixelMapper->setMapping(action, i);
        // triggered comes from the user only. With toggled, the setChecked calls in this class
        // would come back through the mapper.
        connect(action, &QAction::triggered, d->pixelMapper, QOverload<>::of(&QSignalMapper::map));
        d->chartToolBar->addAction(action);
        d->dataToolBar->addAction(action);
        d->pixelActions[i] = action;
    }
    d->pixelActions[int(d->pixelDataType)]->setChecked(true);
    d->dataWidget->setDescription(rawPixelsDescription(d->pixelDataType));
}

// Has to run after the table has installed its own headers, since the connections belong to the
// header objects and would go with a replaced one. Without the custom policy the headers would not
// emit customContextMenuRequested.
void RawPixelsView::connectTableHeaders()
{
    QTableView *table = d->dataWidget->table()->tableView();
    table->verticalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    table->horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(table->verticalHeader(), &QWidget::customContextMenuRequested, this,
            &RawPixelsView::verticalHeaderCustomContextMenuRequested);
    connect(table->horizontalHeader(), &QWidget::customContextMenuRequested, this,
            &RawPixelsView::horizontalHeaderCustomContextMenuRequested);
    connect(table->horizontalHeader(), &QHeaderView::sectionDoubleClicked, this,
            &RawPixelsView::horizontalHeaderDoubleClicked);
    connect(table->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &RawPixelsView::horizontalHeaderClicked);
}

RawPixelsView::~RawPixelsView() = default;

bool RawPixelsView::canExportData() const
{
    return true;
}

void RawPixelsView::exportData()
{
    // The rule of every exporting view: the separator the file name calls
    // for, signed with the configured key; a failure is told, never silent,
    // and an existing file stays as it was.
    RawPixelsTable *table = d->dataWidget->table();
    Internal::SignedExport::run(
        this, [table](QLatin1Char separator) { return table->allText(separator, true); },
        Internal::SignedExport::LeaveEmptyTextUnsigned);
}

// Attaches all consumers to the current model; used both for a new model and after a pause. The
// model may be null, in which case the proxies and the plot get a null source.
void RawPixelsView::connectModels()
{
    d->listProxy->setSourceModel(d->model);
    d->listView->setModel(d->listProxy);
    d->plot->setModel(d->model);
    d->rawProxy->setSourceModel(d->model);
    // The transposing proxy stays on the raw-pixel proxy for good; only the source beneath
    // changes. It is a child of the data widget, and the QPointer turns null should it be deleted.
    if (!d->transpose) {
        d->transpose = new Utils::TransposeProxyModel(d->dataWidget);
        d->transpose->setSourceModel(d->rawProxy);
    }
    d->dataWidget->table()->setModel(d->transpose);
    // Comes last: a Qt item view gets a new selection model with each setModel, so one fetched
    // before the list had its model would be out of date.
    d->plot->setSelectionModel(d->listView->selectionModel());
}

void RawPixelsView::setModel(Application::HierarchicalMeasurementsModel *model)
{
    d->model = model;
    connectModels();
    selectModelColumns();
}

// A model of another class becomes null in the cast and so detaches the view from its former
// model. The typed overload does the work.
void RawPixelsView::setModel(QAbstractItemModel *model)
{
    setModel(qobject_cast<Application::HierarchicalMeasurementsModel *>(model));
}

Application::HierarchicalMeasurementsModel *RawPixelsView::model() const
{
    return d->model;
}

// Takes the model away from the proxies, list, plot and table, so they do no work for it while the
// view is paused. The fields chosen for the list, the mode and the pixel data type are left alone,
// and d->model stays for onResumed.
void RawPixelsView::onPaused()
{
    d->listProxy->setSourceModel(nullptr);
    d->rawProxy->setSourceModel(nullptr);
    d->listView->setModel(nullptr);
    d->plot->setModel(nullptr);
    d->dataWidget->table()->setModel(nullptr);
    d->plot->setSelectionModel(nullptr);
}

void RawPixelsView::onResumed()
{
    connectModels();
}

void RawPixelsView::selectModelColumns()
{
    d->listProxy->setFields(Internal::testModeRawPixelColumns());
}

RawPixelsViewMode RawPixelsView::viewMode() const
{
    return d->viewMode;
}

void RawPixelsView::setViewMode(RawPixelsViewMode mode)
{
    if (mode == RawPixelsChartMode)
        switchToChart();
    else
        switchToData();
}

void RawPixelsView::updateViewMode()
{
    d->stack->setCurrentWidget(d->viewMode == RawPixelsChartMode ? d->chartPage : d->dataPage);
}

void RawPixelsView::switchToChart()
{
    // Both the stored mode and the visible page are checked, so a stack that does not show the
    // page of the stored mode is still put right.
    if (d->viewMode == RawPixelsChartMode && d->stack->currentWidget() == d->chartPage)
        return;
    d->viewMode = RawPixelsChartMode;
    updateViewMode();
}

void RawPixelsView::switchToData()
{
    if (d->viewMode == RawPixelsDataMode && d->stack->currentWidget() == d->dataPage)
        return;
    d->viewMode = RawPixelsDataMode;
    updateViewMode();
}

void RawPixelsView::toggleDataView()
{
    // isHidden tells whether the panel itself was hidden, whereas isVisible would also be false
    // when only a parent is off screen. The toggle thus works while the view is not shown.
    d->listPanel->setVisible(d->listPanel->isHidden());
}

void RawPixelsView::toggleMode()
{
    // The plot holds the mode, so it is read from there and the view keeps no copy. The icon then
    // shows the mode now in force, not the one a click would lead to.
    RawPixelsMode const mode
        = d->plot->rawPixelsMode() == SingleRawPixels ? MultipleRawPixels : SingleRawPixels;
    d->plot->setRawPixelsMode(mode);
    d->modeAction->setIcon(
        QIcon(mode == MultipleRawPixels
                  ? QStringLiteral(":/visualization/images/polar-multi_16x16.png")
                  : QStringLiteral(":/visualization/images/polar-single_16x16.png")));
}

Colorimeter::PixelDataType RawPixelsView::pixelDataType() const
{
    return d->pixelDataType;
}

// The one place where the type changes, whether by action, restored state or caller. The early
// return also covers a click on the action already checked, which still triggers.
void RawPixelsView::setPixelDataType(Colorimeter::PixelDataType type)
{
    if (type == d->pixelDataType)
        return;
    d->pixelDataType = type;
    // A type outside 0 to 2 has no action, and the index would run past the array.
    if (int(type) >= 0 && int(type) <= 2)
        d->pixelActions[int(type)]->setChecked(true);
    d->dataWidget->setDescription(rawPixelsDescription(type));
    d->rawProxy->setPixelDataType(type);
    d->plot->setPixelDataType(type);
}

// The mapper delivers plain integers; this overload turns them into the enum.
void RawPixelsView::setPixelDataType(int type)
{
    setPixelDataType(static_cast<Colorimeter::PixelDataType>(type));
}

void RawPixelsView::copy()
{
    QImage const image = d->plot->image();
    auto *mime = new QMimeData;
    if (!image.isNull())
        mime->setImageData(QVariant(image));
    // The clipboard takes ownership of the mime data, so it is not deleted here.
    QApplication::clipboard()->setMimeData(mime, QClipboard::Clipboard);
}

void RawPixelsView::contextMenuEvent(QContextMenuEvent *event)
{
    // Accepting the event keeps it from going on to the parent widgets.
    event->accept();
}

// Turns a table column into the project's own pointer to that measurement, or null for no model,
// no project, a negative column or a measurement the project does not list.
Application::IMeasurementPtr RawPixelsView::columnMeasurement(int column) const
{
    // A table column is a row of the raw-pixel proxy.
    if (!d->model || column < 0)
        return {};
    QSharedPointer<Application::Measurement> const m
        = d->rawProxy->measurement(d->rawProxy->index(column, 0));
    if (!m || !d->model->project())
        return {};
    Application::IMeasurementList const all = d->model->project()->measurements();
    // The proxy and the project hand out different pointer types, so the two are matched by the
    // address of the object; equal names would not be enough.
    for (Application::IMeasurementPtr const &candidate : all)
        if (candidate.data() == m.data())
            return candidate;
    return {};
}

// A selection wins over the click position. Fully selected columns are taken first; if there are
// none, the column of every selected cell is, with repeats: four cells in column 2 give 2, 2, 2,
// 2. createHeaderMenu drops the repeats.
QList<int> RawPixelsView::headerColumns(QPoint const &pos) const
{
    QTableView *table = d->dataWidget->table()->tableView();
    QItemSelectionModel *selection = table->selectionModel();
    QList<int> columns;
    if (selection && selection->hasSelection()) {
        for (QModelIndex const &index : selection->selectedColumns())
            columns << index.column();
        if (columns.isEmpty())
            for (QModelIndex const &index : selection->selectedIndexes())
                columns << index.column();
    } else {
        // columnAt gives -1 beside the last column, and columnMeasurement answers that with null.
        columns << table->columnAt(pos.x());
    }
    return columns;
}

// Returns null when no column leads to a measurement; otherwise the caller owns the menu. Each
// measurement enters the list once, however often its column is named.
QMenu *RawPixelsView::createHeaderMenu(QList<int> const &columns)
{
    Application::IMeasurementList measurements;
    for (int column : columns) {
        Application::IMeasurementPtr const m = columnMeasurement(column);
        if (m && !measurements.contains(m))
            measurements << m;
    }
    if (measurements.isEmpty())
        return nullptr;
    QString names;
    for (Application::IMeasurementPtr const &m : qAsConst(measurements)) {
        if (!names.isEmpty())
            names += QLatin1Char(',');
        names += m->name();
        // The length is tested after a whole name is added, so no name is cut. With Sample1,
        // Sample2 and Sample3, the text has 7 characters after the first name and 15 after the
        // second, so it ends as "Sample1,Sample2...".
        if (names.size() >= 11) {
            names += QStringLiteral("...");
            break;
        }
    }
    auto *menu = new QMenu(this);
    // Both actions carry the list itself, so their slots act on the measurements the menu was
    // opened for, even if the selection changes meanwhile.
    QVariant const data = QVariant::fromValue(measurements);
    QAction *edit
        = menu->addAction(QIcon(QStringLiteral(":/visualization/images/edit-icon_16x16.png")),
                          tr("Edit %1").arg(names));
    edit->setData(data);
    connect(edit, &QAction::triggered, this, &RawPixelsView::editMeasurements);
    QAction *remove = menu->addAction(
        QIcon(QStringLiteral(":/visualization/images/delete-column-icon_12x12.png")),
        tr("Remove %1").arg(names));
    remove->setData(data);
    connect(remove, &QAction::triggered, this, &RawPixelsView::maybeRemoveMeasurements);
    return menu;
}

void RawPixelsView::horizontalHeaderCustomContextMenuRequested(QPoint const &pos)
{
    QHeaderView *header = d->dataWidget->table()->tableView()->horizontalHeader();
    // The menu lives only for this call. exec blocks until it closes, and the chosen action's slot
    // runs within it, while the action and its data still exist.
    std::unique_ptr<QMenu> menu(createHeaderMenu(headerColumns(pos)));
    if (menu)
        menu->exec(header->mapToGlobal(pos));
}

void RawPixelsView::horizontalHeaderDoubleClicked(int section)
{
    Application::IMeasurementPtr const m = columnMeasurement(section);
    // editMeasurements is a replaceable hook that can be empty, so it is tested before the call.
    if (m && viewDialogs().editMeasurements)
        viewDialogs().editMeasurements(this, { m });
}

void RawPixelsView::horizontalHeaderClicked(int) { }

void RawPixelsView::verticalHeaderCustomContextMenuRequested(QPoint const &) { }

void RawPixelsView::editMeasurements()
{
    // The list comes from the action that sent the signal. Called in another way, the slot finds
    // no action, gets an empty list and does nothing.
    auto *action = qobject_cast<QAction *>(sender());
    Application::IMeasurementList const list = action
        ? action->data().value<Application::IMeasurementList>()
        : Application::IMeasurementList();
    if (!list.isEmpty() && viewDialogs().editMeasurements)
        viewDialogs().editMeasurements(this, list);
}

void RawPixelsView::maybeRemoveMeasurements()
{
    auto *action = qobject_cast<QAction *>(sender());
    // The list is copied out of the action before the question is asked, so the answer applies to
    // exactly these measurements.
    Application::IMeasurementList const list = action
        ? action->data().value<Application::IMeasurementList>()
        : Application::IMeasurementList();
    if (list.isEmpty())
        return;
    bool const one = list.size() == 1;
    QMessageBox::StandardButton const answer = Utils::ask(
        this,
        Utils::okCancelQuestion(
            QMessageBox::Critical, one ? tr("Remove measurement") : tr("Remove measurements"),
            one ? tr("Are you sure you want to remove the measurement?")
                : tr("Are you sure you want to remove the measurements currently highlighted?"))
            .withFlags(Qt::Sheet));
    if (answer == QMessageBox::Ok)
        removeMeasurements(list);
}

void RawPixelsView::removeMeasurements(Application::IMeasurementList measurements)
{
    // Removal goes through the project, not the proxies; a model without a project leaves nothing
    // to remove from.
    if (measurements.isEmpty() || !d->model || !d->model->project())
        return;
    d->model->project()->removeMeasurements(measurements);
}

// The keys and their short values have to match those read in restoreState, or saved layouts lose
// the setting.
QByteArray RawPixelsView::saveState() const
{
    using Internal::ViewState;
    QVariantMap map;
    map.insert(QStringLiteral("RawPixelsViewMode"), ViewState::shortValue(d->viewMode));
    // The user's choice, not whether the panel shows right now: a view that
    // is not on screen shows nothing.
    map.insert(QStringLiteral("IsDataViewVisible"),
               ViewState::shortValue(d->listPanel->isHidden() ? 0 : 1));
    map.insert(QStringLiteral("PixelDataType"), ViewState::shortValue(d->pixelDataType));
    return ViewState::write(map);
}

bool RawPixelsView::restoreState(QByteArray const &state)
{
    using Internal::ViewState;
    QVariantMap map;
    // An unreadable state changes nothing, as the setters are called only after the whole map has
    // been read.
    if (!ViewState::read(state, map))
        return false;
    short const type = ViewState::toShort(map.value(QStringLiteral("PixelDataType")));
    short const mode = ViewState::toShort(map.value(QStringLiteral("RawPixelsViewMode")));
    short const list = ViewState::toShort(map.value(QStringLiteral("IsDataViewVisible")));
    // Values the view does not know are dropped; the current ones stay.
    if (type >= Colorimeter::RawPixelData && type <= Colorimeter::CorrectedPixelData)
        setPixelDataType(static_cast<Colorimeter::PixelDataType>(type));
    if (mode == RawPixelsChartMode || mode == RawPixelsDataMode)
        setViewMode(static_cast<RawPixelsViewMode>(mode));
    d->listPanel->setVisible(list != 0);
    return true;
}

RawPixelsPlot *RawPixelsView::plot() const
{
    return d->plot;
}

RawPixelsDataWidget *RawPixelsView::dataWidget() const
{
    return d->dataWidget;
}

RawPixelsMeasurementProxyModel *RawPixelsView::rawPixelsModel() const
{
    return d->rawProxy;
}

Application::MeasurementProxyModel *RawPixelsView::listModel() const
{
    return d->listProxy;
}

MeasurementsListWidget *RawPixelsView::listPanel() const
{
    return d->listPanel;
}

QAction *RawPixelsView::pixelDataTypeAction(Colorimeter::PixelDataType type) const
{
    // Null for a type without an action, so callers have to check the result.
    return int(type) >= 0 && int(type) <= 2 ? d->pixelActions[int(type)] : nullptr;
}

QAction *RawPixelsView::modeAction() const
{
    return d->modeAction;
}

} // namespace Visualization
