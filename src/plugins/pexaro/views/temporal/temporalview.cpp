/*
 * Joins a chart, a measurement list and a tool bar into one workspace view and passes models, mode
 * changes, copying, export and saved state between them. The list reads the workspace's model
 * through a proxy, while the chart gets that model directly and shares the list's selection model.
 * The constructor makes the tool bar and the chart; a derived view then adds the list with
 * createListPanel(). Until that has run, m_list and m_listPanel are null, so setting a model,
 * pausing, copying and restoring the shown parts must come later.
 */
#include "temporalview.h"

#include "temporalviewparts.h"

#include "../common/measurementslistview.h"
#include "../common/measurementslistwidget.h"
#include "../common/signedexport.h"
#include "../common/viewstate.h"

#include <corvane/measurementtypes/measurementmanager.h>
#include <corvane/model/measurementdatafield.h>
#include <corvane/model/measurementproxymodel.h>
#include <corvane/shell/iapplication.h>
#include <corvane/workspace/iworkspacewidget.h>
#include <spectrane/temporal/temporal.h>
#include <utils/widgets/popupwidget.h>
#include <utils/widgets/skinnysplitter.h>
#include <utils/widgets/toolbarspacer.h>

#include <QAction>
#include <QContextMenuEvent>
#include <QImage>
#include <QToolBar>
#include <QToolButton>

namespace PEXARO_VIEWS_NAMESPACE {
namespace Internal {

namespace {

// Gives null when the workspace or its application is missing; the constructor then leaves the
// proxy without a colour map from the manager.
Application::MeasurementManager *temporalViewManagerOf(Application::IWorkspaceWidget *workspace)
{
    Application::IApplication *application = workspace ? workspace->application() : nullptr;
    return application ? application->measurementManager() : nullptr;
}

} // namespace

TemporalView::TemporalView(QString const &kind, Application::IWorkspaceWidget *workspace,
                           std::function<TemporalChart *(QWidget *view)> const &createChart)
    : Application::IViewWidget(kind + QStringLiteral(" View"), workspace)
    , m_kind(kind)
    , m_proxy(new Application::MeasurementProxyModel(this))
{
    if (Application::MeasurementManager *manager = temporalViewManagerOf(workspace))
        m_proxy->setColorMap(manager->colorMap());
    m_splitter = new Utils::SkinnySplitter(Qt::Horizontal, this);
    m_frame = frameView(this, m_splitter);
    // Extra width goes to the first pane, which holds the chart; the second pane has factor 0 and
    // keeps its width as the view grows.
    m_splitter->setStretchFactor(0, 1);
    m_splitter->setStretchFactor(1, 0);
    m_toolBar = new QToolBar(kind + QStringLiteral(" View Toolbar"), this);
    // Runs while the derived view is still unconstructed, so the callback must not touch that
    // view's members. It needs m_frame.left, hence frameView() comes first.
    m_chart = createChart(m_frame.left);
    styleToolBar(m_toolBar);
}

TemporalView::~TemporalView() = default;

void TemporalView::fillToolBar(QAction *ownAction)
{
    // The actions are children of the view because QToolBar::addAction() does not take ownership
    // of an action it is given.
    auto *listAction
        = new QAction(QIcon(QStringLiteral(PEXARO_VIEWS_RESOURCE_PREFIX "images/table_16x16.png")),
                      tr("Toggle measurement list"), this);
    connect(listAction, &QAction::triggered, this, &TemporalView::toggleDataView);
    m_toolBar->addAction(listAction);
    m_toolBar->addAction(ownAction);
    auto *gridAction
        = new QAction(QIcon(QStringLiteral(PEXARO_VIEWS_RESOURCE_PREFIX "images/grid_32x32.png")),
                      tr("Toggle Grid"), this);
    connect(gridAction, &QAction::triggered, m_chart, &TemporalChart::toggleGrid);
    m_toolBar->addAction(gridAction);
    m_toolBar->addWidget(new Utils::ToolBarSpacer(m_toolBar));
    m_axisButton = new QToolButton(m_toolBar);
    m_axisButton->setIcon(
        QIcon(QStringLiteral(PEXARO_VIEWS_RESOURCE_PREFIX "images/axis-settings_48x48.png")));
    m_axisButton->setToolTip(tr("Customize the axis properties"));
    connect(m_axisButton, &QToolButton::clicked, this, &TemporalView::showCustomizeAxisDialog);
    m_toolBar->addWidget(m_axisButton);
}

void TemporalView::createListPanel()
{
    m_listPanel = new MeasurementsListWidget(panelArea());
    m_list = m_listPanel->measurementList();
}

void TemporalView::layOut(QList<QWidget *> const &panels)
{
    fillView(m_frame, m_toolBar, m_chart, panels);
}

void TemporalView::detachChart()
{
    m_chart->setSelectionModel(nullptr);
    m_chart->setModel(nullptr);
}

// Also runs with a null m_model: the proxy and the chart then lose their source, while the list
// stays on the proxy.
void TemporalView::attachModels()
{
    m_proxy->setSourceModel(m_model);
    m_list->setModel(m_proxy);
    m_chart->setModel(m_model);
    // Has to follow m_list->setModel(): a Qt item view makes a new selection model when its model
    // changes, so one fetched earlier would no longer be the list's. Its indexes belong to the
    // proxy, not to the chart's own model, which is why the chart has to map them by row.
    m_chart->setSelectionModel(m_list->selectionModel());
}

void TemporalView::setModel(QAbstractItemModel *model)
{
    m_model = model;
    attachModels();
    selectModelColumns();
}

QAbstractItemModel *TemporalView::model() const
{
    return m_model;
}

// Takes the models away from the proxy, the list and the chart but keeps m_model, so onResumed()
// can attach the same one again. m_model is a QPointer: if the model is destroyed during the
// pause, resuming attaches null.
void TemporalView::onPaused()
{
    m_proxy->setSourceModel(nullptr);
    m_list->setModel(nullptr);
    m_chart->setModel(nullptr);
    m_chart->setSelectionModel(nullptr);
}

void TemporalView::onResumed()
{
    attachModels();
}

void TemporalView::setColumns(
    QList<QSharedPointer<Application::MeasurementDataField>> const &columns)
{
    m_columns = columns;
    m_proxy->setFields(m_columns);
}

TemporalMode TemporalView::temporalMode() const
{
    return m_chart->temporalMode();
}

void TemporalView::toggleDataView()
{
    m_dataViewVisible = !m_dataViewVisible;
    m_listPanel->setVisible(m_dataViewVisible);
}

void TemporalView::toggleMode()
{
    setTemporalMode(m_chart->temporalMode() == SingleMode ? MultipleMode : SingleMode);
}

void TemporalView::setTemporalMode(TemporalMode mode)
{
    // Setting the current mode again does nothing, so followTemporalMode() runs only on a real
    // change. The chart is switched before the hook is called.
    if (m_chart->temporalMode() == mode)
        return;
    m_chart->setTemporalMode(mode);
    followTemporalMode(mode);
}

void TemporalView::followTemporalMode(TemporalMode) { }

void TemporalView::showAxisPopup(PopupWidget *popup, QWidget *setup)
{
    showPopup(popup, setup, this, m_toolBar, ToolBarEnd::Right);
}

void TemporalView::contextMenuEvent(QContextMenuEvent *event)
{
    // Accepting the event keeps it from travelling on to the parent widgets, which could open a
    // menu of their own.
    event->accept();
}

void TemporalView::copy()
{
    copyToClipboard(m_list, m_chart->image());
}

QString TemporalView::exportText(QLatin1Char separator) const
{
    // samplesTable() maps each proxy row to its source row before calling back, so
    // exportedSeries() receives indexes of the workspace's model.
    return samplesTable(
        m_proxy, [this](QModelIndex const &row) { return exportedSeries(row); }, separator);
}

void TemporalView::exportData()
{
    // Asks for one sample only, so an export without data ends in a message before any table is
    // built.
    if (!hasSamples(m_proxy, [this](QModelIndex const &row) { return exportedSeries(row); })) {
        SignedExport::tellNothingToExport(this, m_kind);
        return;
    }
    SignedExport::run(
        this, [this](QLatin1Char separator) { return exportText(separator); },
        SignedExport::SignEmptyText);
}

// The keys and value types here must match saveMadeShownParts() and restoreShownParts(): the list
// as a short of 1 or 0, the grid as a bool.
void TemporalView::saveShownParts(QVariantMap &map) const
{
    map.insert(QStringLiteral("IsDataViewVisible"),
               ViewState::shortValue(m_dataViewVisible ? 1 : 0));
    map.insert(QStringLiteral("IsGridVisible"), m_chart->isGridVisible());
}

void TemporalView::saveMadeShownParts(QVariantMap &map)
{
    map.insert(QStringLiteral("IsDataViewVisible"), ViewState::shortValue(1));
    map.insert(QStringLiteral("IsGridVisible"), true);
}

void TemporalView::restoreShownParts(QVariantMap const &map, bool listWhenUnsaid)
{
    QVariant const dataView = map.value(QStringLiteral("IsDataViewVisible"));
    // A missing entry yields an invalid QVariant, which must be told apart from a stored 0: 0
    // hides the list, while no entry leaves the choice to listWhenUnsaid. The grid below is shown
    // when its entry is missing.
    m_dataViewVisible = dataView.isValid() ? ViewState::toShort(dataView) != 0 : listWhenUnsaid;
    m_listPanel->setVisible(m_dataViewVisible);
    QVariant const grid = map.value(QStringLiteral("IsGridVisible"));
    m_chart->setGridVisible(grid.isValid() ? grid.toBool() : true);
}

} // namespace Internal
} // namespace PEXARO_VIEWS_NAMESPACE
