#include "responsetimeview.h"

#include "responsetimeaxissetup.h"
#include "responsetimeeditor.h"
#include "responsetimeplot.h"
#include "responsetimeresult.h"
#include "responsetimesetup.h"
#include "temporalviewparts.h"

#include "../common/measurementslistview.h"
#include "../common/measurementslistwidget.h"
#include "../common/signedexport.h"
#include "../common/viewstate.h"

#include "../viewbinding.h"

#include <corvane/measurementtypes/measurementmanager.h>
#include <corvane/model/datafieldid.h>
#include <corvane/model/measurementdatafield.h>
#include <corvane/model/measurementproxymodel.h>
#include <corvane/shell/iapplication.h>
#include <corvane/workspace/iworkspacewidget.h>
#include <spectrane/temporal/movingaveragefilter.h>
#include <spectrane/temporal/temporal.h>
#include <utils/widgets/popupwidget.h>
#include <utils/widgets/skinnysplitter.h>
#include <utils/widgets/toolbarspacer.h>

#include <QAction>
#include <QContextMenuEvent>
#include <QImage>
#include <QToolBar>
#include <QToolButton>

#include <cmath>

namespace PEXARO_VIEWS_NAMESPACE {

namespace FieldId = Application::DataFieldId;

namespace {

Application::MeasurementManager *responseTimeViewManagerOf(Application::IWorkspaceWidget *workspace)
{
    Application::IApplication *application = workspace ? workspace->application() : nullptr;
    return application ? application->measurementManager() : nullptr;
}

Spectrane::MovingAverageFilter *averageFilter(ResponseTimeEditor *editor)
{
    return dynamic_cast<Spectrane::MovingAverageFilter *>(editor->filter(MovingWindowAverage));
}

QString const modeKey = QStringLiteral("Mode");
QString const zoneVisibleKey = QStringLiteral("IsStepResponseZoneVisible");
QString const zoneLowKey = QStringLiteral("StepResponseZoneLo");
QString const zoneHighKey = QStringLiteral("StepResponseZoneHi");
QString const filterKey = QStringLiteral("NoiseFilter");
QString const averageKey = QStringLiteral("NoiseFilterAverage");
QString const limitsKey = QStringLiteral("IsClippingLimitsEnabled");
QString const limitLowKey = QStringLiteral("ClippingLimitLo");
QString const limitHighKey = QStringLiteral("ClippingLimitHi");
QString const noiseKey = QStringLiteral("NoiseLevel");
QString const originalKey = QStringLiteral("IsOriginalResponseVisible");
QString const dataViewKey = QStringLiteral("IsDataViewVisible");
QString const gridKey = QStringLiteral("IsGridVisible");
QString const settingsKey = QStringLiteral("ResponseTimeSettings");

} // namespace

ResponseTimeView::ResponseTimeView(Application::IWorkspaceWidget *workspace)
    : Application::IViewWidget(QStringLiteral("Response Time View"), workspace)
    , m_toolBar(new QToolBar(QStringLiteral("Response Time View Toolbar"), this))
    , m_proxy(new Application::MeasurementProxyModel(this))
{
    if (Application::MeasurementManager *manager = responseTimeViewManagerOf(workspace))
        m_proxy->setColorMap(manager->colorMap());

    m_editor = new ResponseTimeEditor(this);
    m_splitter = new Utils::SkinnySplitter(Qt::Horizontal, this);
    m_chart = new ResponseTimePlot(this);
    m_chart->setResponseTimeEditor(m_editor);

    Internal::styleToolBar(m_toolBar);
    auto *listAction
        = new QAction(QIcon(QStringLiteral(PEXARO_VIEWS_RESOURCE_PREFIX "images/table_16x16.png")),
                      tr("Toggle measurement list"), this);
    connect(listAction, &QAction::triggered, this, &ResponseTimeView::toggleDataView);
    m_toolBar->addAction(listAction);
    m_stepResponseAction = new QAction(
        QIcon(QStringLiteral(PEXARO_VIEWS_RESOURCE_PREFIX "images/stepresponse_16x16.png")),
        tr("Adjust Step Response Range"), this);
    connect(m_stepResponseAction, &QAction::triggered, this,
            &ResponseTimeView::showStepResponseRangeSettings);
    m_toolBar->addAction(m_stepResponseAction);
    auto *gridAction
        = new QAction(QIcon(QStringLiteral(PEXARO_VIEWS_RESOURCE_PREFIX "images/grid_32x32.png")),
                      tr("Toggle Grid"), this);
    connect(gridAction, &QAction::triggered, m_chart, &ResponseTimePlot::toggleGrid);
    m_toolBar->addAction(gridAction);
    m_toolBar->addWidget(new Utils::ToolBarSpacer(m_toolBar));
    m_axisButton = new QToolButton(m_toolBar);
    m_axisButton->setIcon(
        QIcon(QStringLiteral(PEXARO_VIEWS_RESOURCE_PREFIX "images/axis-settings_48x48.png")));
    m_axisButton->setToolTip(tr("Customize the axis properties"));
    connect(m_axisButton, &QToolButton::clicked, this, &ResponseTimeView::showCustomizeAxisDialog);
    m_toolBar->addWidget(m_axisButton);

    m_settings = new ResponseTimeSetup(this);
    m_settings->setResponseTimeEditor(m_editor);
    m_results = new ResponseTimeResult(this);
    m_results->setResponseTimeEditor(m_editor);
    m_listPanel = new MeasurementsListWidget(this);
    m_list = m_listPanel->measurementList();

    Internal::layOutView(this, m_splitter, m_toolBar, m_chart,
                         { m_settings, m_results, m_listPanel });

    m_settings->setVisible(m_chart->temporalMode() == SingleMode);
}

ResponseTimeView::~ResponseTimeView()
{
    // The chart stops listening before the models and the editor go.
    m_chart->setSelectionModel(nullptr);
    m_chart->setModel(nullptr);
    m_chart->setResponseTimeEditor(nullptr);
}

void ResponseTimeView::attachModels()
{
    m_proxy->setSourceModel(m_model);
    m_list->setModel(m_proxy);
    m_chart->setModel(m_model);
    m_chart->setSelectionModel(m_list->selectionModel());
}

void ResponseTimeView::setModel(QAbstractItemModel *model)
{
    m_model = model;
    attachModels();
    selectModelColumns();
}

QAbstractItemModel *ResponseTimeView::model() const
{
    return m_model;
}

void ResponseTimeView::onPaused()
{
    m_proxy->setSourceModel(nullptr);
    m_list->setModel(nullptr);
    m_chart->setModel(nullptr);
    m_chart->setSelectionModel(nullptr);
}

void ResponseTimeView::onResumed()
{
    attachModels();
}

void ResponseTimeView::selectModelColumns()
{
    using Bound::MeasurementDataFormatter;
    using Bound::TemporalDataField;
    m_columns.clear();
    QString const temporal = QStringLiteral("Temporal");
    m_columns << QSharedPointer<Application::MeasurementDataField>(
        new Application::MeasurementTextDataField(
            &MeasurementDataFormatter::measurementName, FieldId::ViewColumn, QStringLiteral("Name"),
            QStringLiteral("Name"), QStringLiteral("General"), false, false, false));
    QString const percent = tr("Percent Flicker (%)");
    m_columns << QSharedPointer<Application::MeasurementDataField>(
        new TemporalDataField(TemporalDataField::PercentFlicker, FieldId::PercentFlicker, percent,
                              percent, temporal, 1.0, QString(), false, true, false));
    QString const index = tr("Flicker Index");
    m_columns << QSharedPointer<Application::MeasurementDataField>(
        new TemporalDataField(TemporalDataField::FlickerIndex, FieldId::FlickerIndex, index, index,
                              temporal, 1.0, QString(), false, true, false));
    m_proxy->setFields(m_columns);
}

TemporalMode ResponseTimeView::temporalMode() const
{
    return m_chart->temporalMode();
}

void ResponseTimeView::toggleDataView()
{
    m_dataViewVisible = !m_dataViewVisible;
    m_listPanel->setVisible(m_dataViewVisible);
}

void ResponseTimeView::toggleMode()
{
    TemporalMode const mode = m_chart->temporalMode() == SingleMode ? MultipleMode : SingleMode;
    m_chart->setTemporalMode(mode);
    m_settings->setVisible(mode == SingleMode);
}

void ResponseTimeView::setTemporalMode(TemporalMode mode)
{
    if (m_chart->temporalMode() == mode)
        return;
    m_chart->setTemporalMode(mode);
    m_settings->setVisible(mode == SingleMode);
}

void ResponseTimeView::showCustomizeAxisDialog()
{
    PopupWidget *popup = Internal::createPopup(this);
    auto *setup = new ResponseTimeAxisSetup(popup);
    setup->setResponseTimePlot(m_chart);
    setup->setTemporalXAxisScale(m_chart->temporalXAxisScale());
    setup->setMinimumXScale(m_chart->minimumXScale());
    setup->setMaximumXScale(m_chart->maximumXScale());
    setup->setTemporalYAxisScale(m_chart->temporalYAxisScale());
    setup->setMinimumYScale(m_chart->minimumYScale());
    setup->setMaximumYScale(m_chart->maximumYScale());
    connect(setup, &ResponseTimeAxisSetup::temporalXAxisScaleChanged, m_chart,
            &ResponseTimePlot::setTemporalXAxisScale);
    connect(setup, &ResponseTimeAxisSetup::minimumXScaleChanged, m_chart,
            &ResponseTimePlot::setMinimumXScale);
    connect(setup, &ResponseTimeAxisSetup::maximumXScaleChanged, m_chart,
            &ResponseTimePlot::setMaximumXScale);
    connect(setup, &ResponseTimeAxisSetup::temporalYAxisScaleChanged, m_chart,
            &ResponseTimePlot::setTemporalYAxisScale);
    connect(setup, &ResponseTimeAxisSetup::minimumYScaleChanged, m_chart,
            &ResponseTimePlot::setMinimumYScale);
    connect(setup, &ResponseTimeAxisSetup::maximumYScaleChanged, m_chart,
            &ResponseTimePlot::setMaximumYScale);
    Internal::showPopup(popup, setup, this, m_toolBar, Internal::ToolBarEnd::Right);
}

void ResponseTimeView::showSettingsDialog() { }

void ResponseTimeView::showStepResponseRangeSettings()
{
    PopupWidget *popup = Internal::createPopup(this);
    auto *range = new StepResponseRangeWidget(popup);
    range->setLowerRange(m_editor->stepResponseZoneLowerLimit());
    range->setUpperRange(m_editor->stepResponseZoneUpperLimit());
    range->setZoneVisible(m_editor->isStepResponseZoneEnabled());
    connect(range, &StepResponseRangeWidget::rangeChanged, m_editor,
            &ResponseTimeEditor::setStepResponseZoneLimits);
    connect(range, &StepResponseRangeWidget::rangeVisibleChanged, m_editor,
            &ResponseTimeEditor::setStepResponseZoneEnabled);
    Internal::showPopup(popup, range, this, m_toolBar, Internal::ToolBarEnd::Left);
}

void ResponseTimeView::contextMenuEvent(QContextMenuEvent *event)
{
    event->accept();
}

void ResponseTimeView::copy()
{
    Internal::copyToClipboard(m_list, m_chart->image());
}

QString ResponseTimeView::exportText(QLatin1Char separator) const
{
    return Internal::samplesTable(
        m_proxy, [this](QModelIndex const &row) { return m_chart->temporal(row); }, separator);
}

void ResponseTimeView::exportData()
{
    if (!Internal::hasSamples(m_proxy,
                              [this](QModelIndex const &row) { return m_chart->temporal(row); })) {
        Internal::SignedExport::tellNothingToExport(this, QStringLiteral("Response Time"));
        return;
    }
    Internal::SignedExport::run(
        this, [this](QLatin1Char separator) { return exportText(separator); },
        Internal::SignedExport::SignEmptyText);
}

QVariantMap ResponseTimeView::state() const
{
    using Internal::ViewState;
    QVariantMap settings;
    settings.insert(modeKey, int(m_editor->mode()));
    settings.insert(zoneVisibleKey, m_editor->isStepResponseZoneEnabled() ? 1 : 0);
    settings.insert(zoneLowKey, m_editor->stepResponseZoneLowerLimit());
    settings.insert(zoneHighKey, m_editor->stepResponseZoneUpperLimit());
    settings.insert(filterKey, int(m_editor->currentFilter()));
    if (Spectrane::MovingAverageFilter *average = averageFilter(m_editor))
        settings.insert(averageKey, average->average());
    settings.insert(limitsKey, m_editor->isLimitsEnabled() ? 1 : 0);
    settings.insert(limitLowKey, m_editor->levelLowerLimit());
    settings.insert(limitHighKey, m_editor->levelUpperLimit());
    settings.insert(noiseKey, m_editor->noiseLevel());
    settings.insert(originalKey, m_editor->isOriginalResponseVisible());
    QVariantMap map;
    map.insert(dataViewKey, ViewState::shortValue(m_dataViewVisible ? 1 : 0));
    map.insert(gridKey, m_chart->isGridVisible());
    map.insert(settingsKey, settings);
    return map;
}

void ResponseTimeView::applyState(QVariantMap const &map)
{
    using Internal::ViewState;
    QVariant const dataView = map.value(dataViewKey);
    m_dataViewVisible = !dataView.isValid() || ViewState::toShort(dataView) != 0;
    m_listPanel->setVisible(m_dataViewVisible);
    QVariant const grid = map.value(gridKey);
    m_chart->setGridVisible(grid.isValid() ? grid.toBool() : true);

    QVariantMap const settings = map.value(settingsKey).toMap();
    auto has = [&settings](QString const &key) { return settings.contains(key); };
    auto number
        = [&settings](QString const &key) { return ViewState::toShort(settings.value(key)); };
    // Each editor setter checks its own range: an out-of-range value is
    // dropped there.
    // A value that does not convert reads 0; a stored NaN or infinity is
    // damage, not a setting, and is dropped.
    auto fraction = [&settings](QString const &key, double &value) {
        QVariant const stored = settings.value(key);
        bool converts = false;
        double const number = stored.toDouble(&converts);
        if (converts && !std::isfinite(number))
            return false;
        value = converts ? number : 0.0;
        return true;
    };
    double value = 0.0;
    if (has(modeKey)) {
        short const mode = number(modeKey);
        if (mode >= Auto && mode <= Disable)
            m_editor->setMode(static_cast<ResponseTimeMode>(mode));
    }
    if (has(zoneVisibleKey))
        m_editor->setStepResponseZoneEnabled(number(zoneVisibleKey) != 0);
    if (has(zoneLowKey) && fraction(zoneLowKey, value))
        m_editor->setStepResponseZoneLowerLimit(value);
    if (has(zoneHighKey) && fraction(zoneHighKey, value))
        m_editor->setStepResponseZoneUpperLimit(value);
    if (has(filterKey)) {
        short const filter = number(filterKey);
        if (filter == NoFilter || filter == MovingWindowAverage)
            m_editor->setCurrentFilter(static_cast<ResponseTimeFilter>(filter));
    }
    if (has(averageKey)) {
        // The window only: the current record is not filtered again until
        // the next record or setting change.
        if (Spectrane::MovingAverageFilter *average = averageFilter(m_editor)) {
            short const window = number(averageKey);
            if (window >= average->minimumAverage() && window <= average->maximumAverage())
                average->setAverage(window);
        }
    }
    if (has(limitsKey))
        m_editor->setLimitsEnabled(number(limitsKey) != 0);
    if (has(limitLowKey) && fraction(limitLowKey, value))
        m_editor->setLevelLowerLimit(value);
    if (has(limitHighKey) && fraction(limitHighKey, value))
        m_editor->setLevelUpperLimit(value);
    if (has(noiseKey) && fraction(noiseKey, value))
        m_editor->setNoiseLevel(value);
    if (has(originalKey))
        m_editor->setOriginalResponseVisible(number(originalKey) != 0);
}

QByteArray ResponseTimeView::saveState() const
{
    return Internal::ViewState::write(state());
}

bool ResponseTimeView::restoreState(QByteArray const &bytes)
{
    QVariantMap map;
    if (!Internal::ViewState::read(bytes, map))
        return false;
    applyState(map);
    return true;
}

QVariant &operator<<(QVariant &variant, ResponseTimeView const &view)
{
    variant = view.state();
    return variant;
}

QVariant const &operator>>(QVariant const &variant, ResponseTimeView &view)
{
    if (variant.type() == QVariant::Map)
        view.applyState(variant.toMap());
    return variant;
}

QDataStream &operator<<(QDataStream &stream, ResponseTimeView const &view)
{
    QVariant variant;
    variant << view;
    stream << variant;
    return stream;
}

QDataStream &operator>>(QDataStream &stream, ResponseTimeView &view)
{
    QVariant variant;
    stream >> variant;
    if (stream.status() == QDataStream::Ok)
        variant >> view;
    return stream;
}

} // namespace PEXARO_VIEWS_NAMESPACE
