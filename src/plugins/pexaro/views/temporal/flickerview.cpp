#include "flickerview.h"

#include "flickerplot.h"
#include "flickerplotsetup.h"
#include "flickersetup.h"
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
#include <spectrane/temporal/temporal.h>
#include <utils/widgets/popupwidget.h>
#include <utils/widgets/skinnysplitter.h>
#include <utils/widgets/toolbarspacer.h>

#include <QAction>
#include <QContextMenuEvent>
#include <QDateTime>
#include <QImage>
#include <QToolBar>
#include <QToolButton>

namespace PEXARO_VIEWS_NAMESPACE {

namespace FieldId = Application::DataFieldId;

namespace {

QString const timeDomainIcon
    = QStringLiteral(PEXARO_VIEWS_RESOURCE_PREFIX "images/time_domain_16x16.png");
QString const frequencyDomainIcon
    = QStringLiteral(PEXARO_VIEWS_RESOURCE_PREFIX "images/frequency_domain_16x16.png");

Application::MeasurementManager *flickerViewManagerOf(Application::IWorkspaceWidget *workspace)
{
    Application::IApplication *application = workspace ? workspace->application() : nullptr;
    return application ? application->measurementManager() : nullptr;
}

} // namespace

FlickerView::FlickerView(Application::IWorkspaceWidget *workspace)
    : Application::IViewWidget(QStringLiteral("Flicker View"), workspace)
    , m_toolBar(new QToolBar(QStringLiteral("Flicker View Toolbar"), this))
    , m_proxy(new Application::MeasurementProxyModel(this))
{
    if (Application::MeasurementManager *manager = flickerViewManagerOf(workspace))
        m_proxy->setColorMap(manager->colorMap());

    m_splitter = new Utils::SkinnySplitter(Qt::Horizontal, this);
    m_chart = new FlickerPlot(this);
    Internal::styleToolBar(m_toolBar);

    auto *listAction
        = new QAction(QIcon(QStringLiteral(PEXARO_VIEWS_RESOURCE_PREFIX "images/table_16x16.png")),
                      tr("Toggle measurement list"), this);
    connect(listAction, &QAction::triggered, this, &FlickerView::toggleDataView);
    m_toolBar->addAction(listAction);
    m_domainAction = new QAction(tr("Toggle Domain"), this);
    connect(m_domainAction, &QAction::triggered, this, &FlickerView::toggleDomain);
    updateDomainIcon();
    m_toolBar->addAction(m_domainAction);
    auto *gridAction
        = new QAction(QIcon(QStringLiteral(PEXARO_VIEWS_RESOURCE_PREFIX "images/grid_32x32.png")),
                      tr("Toggle Grid"), this);
    connect(gridAction, &QAction::triggered, m_chart, &FlickerPlot::toggleGrid);
    m_toolBar->addAction(gridAction);
    m_toolBar->addWidget(new Utils::ToolBarSpacer(m_toolBar));
    m_axisButton = new QToolButton(m_toolBar);
    m_axisButton->setIcon(
        QIcon(QStringLiteral(PEXARO_VIEWS_RESOURCE_PREFIX "images/axis-settings_48x48.png")));
    m_axisButton->setToolTip(tr("Customize the axis properties"));
    connect(m_axisButton, &QToolButton::clicked, this, &FlickerView::showCustomizeAxisDialog);
    m_toolBar->addWidget(m_axisButton);

    m_listPanel = new MeasurementsListWidget(this);
    m_list = m_listPanel->measurementList();
    m_settings = new FlickerSetup(this);
    connect(m_settings, &FlickerSetup::filterChanged, this, &FlickerView::onFlickerFilterChanged);
    connect(m_settings, &FlickerSetup::maximumFlickerSearchFrequencyChanged, this,
            &FlickerView::onMaximumFlickerSearchFrequencyChanged);

    Internal::layOutView(this, m_splitter, m_toolBar, m_chart, { m_settings, m_listPanel });
}

FlickerView::~FlickerView()
{
    // The chart and the list stop listening before the models go.
    m_chart->setSelectionModel(nullptr);
    m_chart->setModel(nullptr);
}

void FlickerView::attachModels()
{
    m_proxy->setSourceModel(m_model);
    m_list->setModel(m_proxy);
    m_chart->setModel(m_model);
    m_chart->setSelectionModel(m_list->selectionModel());
}

void FlickerView::setModel(QAbstractItemModel *model)
{
    m_model = model;
    attachModels();
    selectModelColumns();
}

QAbstractItemModel *FlickerView::model() const
{
    return m_model;
}

void FlickerView::onPaused()
{
    m_proxy->setSourceModel(nullptr);
    m_list->setModel(nullptr);
    m_chart->setModel(nullptr);
    m_chart->setSelectionModel(nullptr);
}

void FlickerView::onResumed()
{
    attachModels();
}

void FlickerView::selectModelColumns()
{
    using Bound::MeasurementDataFormatter;
    using Bound::TemporalDataField;
    m_columns.clear();
    QString const general = QStringLiteral("General");
    QString const temporal = QStringLiteral("Temporal");
    m_columns << QSharedPointer<Application::MeasurementDataField>(
        new Application::MeasurementTextDataField(
            &MeasurementDataFormatter::measurementName, FieldId::ViewColumn, QStringLiteral("Name"),
            QStringLiteral("Name"), general, false, false, false));
    m_columns << QSharedPointer<Application::MeasurementDataField>(
        new Application::MeasurementTextDataField(&MeasurementDataFormatter::dateStamp,
                                                  FieldId::TimeStamp, tr("Time Stamp"),
                                                  tr("Date/Time"), general, false, false, false));
    struct Column
    {
        TemporalDataField::TemporalDataType type;
        int id;
        QString name;
    };
    Column const columns[] = {
        { TemporalDataField::PhotometricQuantity, FieldId::FlickerPhotometricType,
          tr("Photometric Type") },
        { TemporalDataField::FlickerFrequency, FieldId::FlickerFrequency,
          tr("Flicker Frequency (Hz.)") },
        { TemporalDataField::FlickerLevel, FieldId::JeitaFlicker,
          tr("JEITA Flicker (Weighted Level) dB.") },
        { TemporalDataField::FlickerModulationAmplitude, FieldId::FmaFlicker,
          tr("FMA Flicker (Modulation) %") },
        { TemporalDataField::PercentFlicker, FieldId::PercentFlicker, tr("Percent Flicker (%)") },
        { TemporalDataField::FlickerIndex, FieldId::FlickerIndex, tr("Flicker Index") },
    };
    for (Column const &column : columns)
        m_columns << QSharedPointer<Application::MeasurementDataField>(
            new TemporalDataField(column.type, column.id, column.name, column.name, temporal, 1.0,
                                  QString(), false, true, false));
    m_proxy->setFields(m_columns);
}

void FlickerView::updateFlickerColumns()
{
    QList<QSharedPointer<Application::MeasurementDataField>> const fields = m_proxy->fields();
    for (QSharedPointer<Application::MeasurementDataField> const &column : qAsConst(m_columns)) {
        auto *field = qobject_cast<Bound::TemporalDataField *>(column.data());
        if (!field)
            continue;
        field->setFilter(m_settings->filter());
        field->setOverrideMaximumFlickerSearchFrequency(
            m_settings->overrideMaximumFlickerSearchFrequency());
        field->setMaximumFlickerSearchFrequency(m_settings->maximumFlickerSearchFrequency());
        m_proxy->invalidateField(fields.indexOf(column));
    }
}

Spectrane::DigitalFilterPtr FlickerView::flickerFilter() const
{
    return m_settings->filter();
}

void FlickerView::setFlickerFilter(Spectrane::DigitalFilterPtr filter)
{
    m_settings->setFilter(filter);
    m_chart->setFlickerFilter(filter);
    updateFlickerColumns();
}

bool FlickerView::overrideMaximumFlickerSearchFrequency() const
{
    return m_settings->overrideMaximumFlickerSearchFrequency();
}

void FlickerView::setOverrideMaximumFlickerSearchFrequency(bool enabled)
{
    m_settings->setOverrideMaximumFlickerSearchFrequency(enabled);
    m_chart->setOverrideMaximumFlickerSearchFrequency(enabled);
    updateFlickerColumns();
}

double FlickerView::maximumFlickerSearchFrequency() const
{
    return m_settings->maximumFlickerSearchFrequency();
}

void FlickerView::setMaximumFlickerSearchFrequency(double frequency)
{
    m_settings->setMaximumFlickerSearchFrequency(frequency);
    m_chart->setMaximumFlickerSearchFrequency(frequency);
    updateFlickerColumns();
}

void FlickerView::setFlickerSettings(Spectrane::DigitalFilterPtr filter, bool overrideFrequency,
                                     double frequency)
{
    m_settings->setFilter(filter);
    m_chart->setFlickerFilter(filter);
    m_settings->setOverrideMaximumFlickerSearchFrequency(overrideFrequency);
    m_chart->setOverrideMaximumFlickerSearchFrequency(overrideFrequency);
    m_settings->setMaximumFlickerSearchFrequency(frequency);
    m_chart->setMaximumFlickerSearchFrequency(frequency);
    updateFlickerColumns();
}

void FlickerView::onFlickerFilterChanged(Spectrane::DigitalFilterPtr filter)
{
    emit filterChanged(filter);
}

void FlickerView::onMaximumFlickerSearchFrequencyChanged(bool enabled, qreal frequency)
{
    emit maximumFlickerSearchFrequencyChanged(enabled, frequency);
}

TemporalDomain FlickerView::temporalDomain() const
{
    return m_chart->temporalDomain();
}

TemporalMode FlickerView::temporalMode() const
{
    return m_chart->temporalMode();
}

void FlickerView::toggleDataView()
{
    m_dataViewVisible = !m_dataViewVisible;
    m_listPanel->setVisible(m_dataViewVisible);
}

void FlickerView::updateDomainIcon()
{
    m_domainAction->setIcon(
        QIcon(m_chart->temporalDomain() == FrequencyDomain ? frequencyDomainIcon : timeDomainIcon));
}

void FlickerView::toggleDomain()
{
    m_chart->setTemporalDomain(m_chart->temporalDomain() == FrequencyDomain ? TimeDomain
                                                                            : FrequencyDomain);
    updateDomainIcon();
}

void FlickerView::setTemporalDomain(TemporalDomain domain)
{
    if (m_chart->temporalDomain() == domain)
        return;
    m_chart->setTemporalDomain(domain);
    updateDomainIcon();
}

void FlickerView::toggleMode()
{
    m_chart->setTemporalMode(m_chart->temporalMode() == SingleMode ? MultipleMode : SingleMode);
}

void FlickerView::setTemporalMode(TemporalMode mode)
{
    if (m_chart->temporalMode() != mode)
        m_chart->setTemporalMode(mode);
}

void FlickerView::showCustomizeAxisDialog()
{
    PopupWidget *popup = Internal::createPopup(this);
    auto *setup = new FlickerAxisSetup(popup);
    setup->setTemporalXAxisScale(m_chart->temporalXAxisScale());
    setup->setTemporalYAxisScale(m_chart->temporalYAxisScale());
    setup->setFlickerPlot(m_chart);
    setup->setMinimumXScale(m_chart->minimumXScale());
    setup->setMaximumXScale(m_chart->maximumXScale());
    setup->setMinimumYScale(m_chart->minimumYScale());
    setup->setMaximumYScale(m_chart->maximumYScale());
    connect(setup, &FlickerAxisSetup::temporalXAxisScaleChanged, m_chart,
            &FlickerPlot::setTemporalXAxisScale);
    connect(setup, &FlickerAxisSetup::minimumXScaleChanged, m_chart,
            &FlickerPlot::setMinimumXScale);
    connect(setup, &FlickerAxisSetup::maximumXScaleChanged, m_chart,
            &FlickerPlot::setMaximumXScale);
    connect(setup, &FlickerAxisSetup::temporalYAxisScaleChanged, m_chart,
            &FlickerPlot::setTemporalYAxisScale);
    connect(setup, &FlickerAxisSetup::minimumYScaleChanged, m_chart,
            &FlickerPlot::setMinimumYScale);
    connect(setup, &FlickerAxisSetup::maximumYScaleChanged, m_chart,
            &FlickerPlot::setMaximumYScale);
    Internal::showPopup(popup, setup, this, m_toolBar, Internal::ToolBarEnd::Right);
}

void FlickerView::showSettingsDialog()
{
    PopupWidget *popup = Internal::createPopup(this);
    auto *setup = new FlickerPlotSetup(popup);
    setup->setTemporalDomain(m_chart->temporalDomain());
    connect(setup, &FlickerPlotSetup::temporalDomainChanged, this, &FlickerView::setTemporalDomain);
    Internal::showPopup(popup, setup, this, m_toolBar, Internal::ToolBarEnd::Left);
}

void FlickerView::contextMenuEvent(QContextMenuEvent *event)
{
    event->accept();
}

void FlickerView::copy()
{
    Internal::copyToClipboard(m_list, m_chart->image());
}

QString FlickerView::exportText(QLatin1Char separator) const
{
    QString const sep(separator);
    QString text = QStringLiteral("-----BEGIN HEADER-----\n");
    text += QStringLiteral("Export Time Stamp") + sep
        + QDateTime::currentDateTime().toString(Qt::ISODate) + QLatin1Char('\n');
    text += m_settings->filterSettings(separator);
    text += QStringLiteral("-----END HEADER-----\n");

    text += Internal::samplesTable(
        m_proxy, [this](QModelIndex const &row) { return m_chart->temporal(row, true); },
        separator);
    return text;
}

void FlickerView::exportData()
{
    if (!Internal::hasSamples(
            m_proxy, [this](QModelIndex const &row) { return m_chart->temporal(row, true); })) {
        Internal::SignedExport::tellNothingToExport(this, QStringLiteral("Flicker"));
        return;
    }
    Internal::SignedExport::run(
        this, [this](QLatin1Char separator) { return exportText(separator); },
        Internal::SignedExport::SignEmptyText);
}

QByteArray FlickerView::saveState() const
{
    using Internal::ViewState;
    QVariantMap filter;
    filter.insert(QStringLiteral("FlickerFamily"),
                  ViewState::shortValue(m_settings->filterFamily()));
    filter.insert(QStringLiteral("FlickerType"), ViewState::shortValue(m_settings->filterType()));
    filter.insert(QStringLiteral("Order"), m_settings->order());
    filter.insert(QStringLiteral("Frequency"), m_settings->frequency());
    filter.insert(QStringLiteral("Bandwidth"), m_settings->bandwidth());
    QVariantMap map;
    map.insert(QStringLiteral("TemporalDomain"), ViewState::shortValue(m_chart->temporalDomain()));
    map.insert(QStringLiteral("IsDataViewVisible"),
               ViewState::shortValue(m_dataViewVisible ? 1 : 0));
    map.insert(QStringLiteral("FlickerFilter"), filter);
    map.insert(QStringLiteral("OverrideMaximumFlickerSearchFrequency"),
               ViewState::shortValue(m_settings->overrideMaximumFlickerSearchFrequency() ? 1 : 0));
    map.insert(QStringLiteral("MaximumFlickerSearchFrequency"),
               m_settings->maximumFlickerSearchFrequency());
    map.insert(QStringLiteral("IsGridVisible"), m_chart->isGridVisible());
    return ViewState::write(map);
}

bool FlickerView::restoreState(QByteArray const &state)
{
    using Internal::ViewState;
    QVariantMap map;
    if (!ViewState::read(state, map))
        return false;

    short const domain = ViewState::toShort(map.value(QStringLiteral("TemporalDomain")));
    if (domain == TimeDomain || domain == FrequencyDomain)
        setTemporalDomain(static_cast<TemporalDomain>(domain));
    m_dataViewVisible = ViewState::toShort(map.value(QStringLiteral("IsDataViewVisible"))) != 0;
    m_listPanel->setVisible(m_dataViewVisible);

    QVariant const filterValue = map.value(QStringLiteral("FlickerFilter"));
    if (filterValue.type() == QVariant::Map) {
        QVariantMap const filter = filterValue.toMap();
        if (filter.contains(QStringLiteral("FlickerFamily"))) {
            short family = ViewState::toShort(filter.value(QStringLiteral("FlickerFamily")));
            // Files of early versions store no family: Butterworth.
            if (family == 0)
                family = 2;
            if (family == 2)
                m_settings->setFilterFamily(family);
        }
        if (filter.contains(QStringLiteral("FlickerType"))) {
            short const type = ViewState::toShort(filter.value(QStringLiteral("FlickerType")));
            // Only the types the panel offers.
            if (type == 0 || type == 1 || type == 2 || type == 4 || type == 5)
                m_settings->setFilterType(type);
        }
        if (filter.contains(QStringLiteral("Order")))
            m_settings->setOrder(filter.value(QStringLiteral("Order")).toInt());
        if (filter.contains(QStringLiteral("Frequency")))
            m_settings->setFrequency(
                ViewState::toFiniteDouble(filter.value(QStringLiteral("Frequency")), 0.0));
        if (filter.contains(QStringLiteral("Bandwidth")))
            m_settings->setBandwidth(
                ViewState::toFiniteDouble(filter.value(QStringLiteral("Bandwidth")), 0.0));
    }
    if (map.contains(QStringLiteral("OverrideMaximumFlickerSearchFrequency")))
        m_settings->setOverrideMaximumFlickerSearchFrequency(
            ViewState::toShort(map.value(QStringLiteral("OverrideMaximumFlickerSearchFrequency")))
            != 0);
    if (map.contains(QStringLiteral("MaximumFlickerSearchFrequency")))
        m_settings->setMaximumFlickerSearchFrequency(ViewState::toFiniteDouble(
            map.value(QStringLiteral("MaximumFlickerSearchFrequency")), 0.0));
    QVariant const grid = map.value(QStringLiteral("IsGridVisible"));
    m_chart->setGridVisible(grid.isValid() ? grid.toBool() : true);
    return true;
}

} // namespace PEXARO_VIEWS_NAMESPACE
