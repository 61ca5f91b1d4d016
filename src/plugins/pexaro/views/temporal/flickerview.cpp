/*
 * Builds the flicker chart view and keeps three holders of its settings in step: the panel in
 * m_settings, the chart and the flicker columns of the measurement list. Edits made in the panel
 * leave through the on...Changed slots as signals. Values come back in through the set... methods,
 * which write the panel first, then the chart, and finish with updateFlickerColumns(), which reads
 * the panel again. The domain is kept by the chart alone, and the toolbar icon is redrawn from it
 * after a change. Saving gathers the domain from the chart and the flicker settings from the
 * panel, while restoring feeds the flicker settings to the panel.
 */
#include "flickerview.h"

#include "flickerplot.h"
#include "flickerplotsetup.h"
#include "flickersetup.h"
#include "temporalviewparts.h"

#include "../common/measurementslistwidget.h"
#include "../common/viewstate.h"

#include "../viewbinding.h"

#include <corvane/model/datafieldid.h>
#include <corvane/model/measurementdatafield.h>
#include <corvane/model/measurementproxymodel.h>
#include <spectrane/temporal/dspfilter.h>
#include <spectrane/temporal/temporal.h>
#include <utils/widgets/popupwidget.h>

#include <QAction>
#include <QDateTime>

namespace PEXARO_VIEWS_NAMESPACE {

namespace FieldId = Application::DataFieldId;

namespace {

// The prefix macro is joined to the path as adjacent literals inside QStringLiteral, so it has to
// expand to a string literal.
QString const timeDomainIcon
    = QStringLiteral(PEXARO_VIEWS_RESOURCE_PREFIX "images/time_domain_16x16.png");
QString const frequencyDomainIcon
    = QStringLiteral(PEXARO_VIEWS_RESOURCE_PREFIX "images/frequency_domain_16x16.png");

} // namespace

// The lambda hands the base a FlickerPlot as its chart, and the cast in chart() depends on that.
// The chart must exist once the base constructor is done, because updateDomainIcon() asks it for
// its domain a few lines further on.
FlickerView::FlickerView(Application::IWorkspaceWidget *workspace)
    : Internal::TemporalView(QStringLiteral("Flicker"), workspace,
                             [](QWidget *view) { return new FlickerPlot(view); })
{
    m_domainAction = new QAction(tr("Toggle Domain"), this);
    connect(m_domainAction, &QAction::triggered, this, &FlickerView::toggleDomain);
    // Needs both the action made just above and the chart, so it cannot move ahead of either.
    updateDomainIcon();
    fillToolBar(m_domainAction);

    // Has to come before layOut(), which is given listPanel() along with the settings panel.
    createListPanel();
    m_settings = new FlickerSetup(panelArea());
    connect(m_settings, &FlickerSetup::filterChanged, this, &FlickerView::onFlickerFilterChanged);
    connect(m_settings, &FlickerSetup::maximumFlickerSearchFrequencyChanged, this,
            &FlickerView::onMaximumFlickerSearchFrequencyChanged);

    layOut({ m_settings, listPanel() });
}

FlickerView::~FlickerView()
{
    // Called here and not left to the base destructor, so that it runs while this object is still
    // a FlickerView with its own members and overrides in place.
    detachChart();
}

::Pexaro::FlickerSettings FlickerView::initialSettings()
{
    ::Pexaro::FlickerSettings settings;
    // Only the filter is set; the override flag and the frequency keep the defaults of the struct.
    // madeState() reads all three, so a change here also changes the state written for a view that
    // was never built.
    settings.filter = FlickerSetup::initialFilter();
    return settings;
}

FlickerPlot *FlickerView::chart() const
{
    // The static cast does no check at run time. It holds because the constructor's factory makes
    // nothing but a FlickerPlot.
    return static_cast<FlickerPlot *>(temporalChart());
}

// Lists the columns in order: two text columns, then six temporal ones. The difference in class
// matters later, since updateFlickerColumns() tells the flicker columns from the text columns by
// their type.
void FlickerView::selectModelColumns()
{
    using Bound::MeasurementDataFormatter;
    using Bound::TemporalDataField;
    QList<QSharedPointer<Application::MeasurementDataField>> fields;
    QString const general = QStringLiteral("General");
    QString const temporal = QStringLiteral("Temporal");
    fields << QSharedPointer<Application::MeasurementDataField>(
        new Application::MeasurementTextDataField(
            &MeasurementDataFormatter::measurementName, FieldId::ViewColumn, QStringLiteral("Name"),
            QStringLiteral("Name"), general, false, false, false));
    fields << QSharedPointer<Application::MeasurementDataField>(
        new Application::MeasurementTextDataField(&MeasurementDataFormatter::dateStamp,
                                                  FieldId::TimeStamp, tr("Time Stamp"),
                                                  tr("Date/Time"), general, false, false, false));
    // One row for each temporal column. The loop below gives the remaining arguments the same
    // values for every row, and the name is used twice, so a further column that fits this pattern
    // needs only a new row.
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
        fields << QSharedPointer<Application::MeasurementDataField>(
            new TemporalDataField(column.type, column.id, column.name, column.name, temporal, 1.0,
                                  QString(), false, true, false));
    setColumns(fields);
}

// Copies the panel's filter, override flag and frequency into each temporal column and invalidates
// that column in the proxy model. It takes no arguments and reads the panel, so callers must have
// updated the panel beforehand.
void FlickerView::updateFlickerColumns()
{
    QList<QSharedPointer<Application::MeasurementDataField>> const fields = proxyModel()->fields();
    for (QSharedPointer<Application::MeasurementDataField> const &column : columns()) {
        // The cast gives null for the text columns, so Name and Time Stamp are skipped and the six
        // temporal columns are handled.
        auto *field = qobject_cast<Bound::TemporalDataField *>(column.data());
        if (!field)
            continue;
        field->setFilter(m_settings->filter());
        field->setOverrideMaximumFlickerSearchFrequency(
            m_settings->overrideMaximumFlickerSearchFrequency());
        field->setMaximumFlickerSearchFrequency(m_settings->maximumFlickerSearchFrequency());
        // The index is looked up in the proxy model's own field list, not counted in columns(), as
        // the model goes by its own order. Shared pointers compare by address, so this finds the
        // very same field object. It comes after the three setters so that the field already holds
        // the new values when it is invalidated.
        proxyModel()->invalidateField(fields.indexOf(column));
    }
}

Spectrane::DigitalFilterPtr FlickerView::flickerFilter() const
{
    return m_settings->filter();
}

void FlickerView::setFlickerFilter(Spectrane::DigitalFilterPtr filter)
{
    // The panel goes first because updateFlickerColumns() takes the filter from it; with the calls
    // reversed, the columns would be given the former filter.
    m_settings->setFilter(filter);
    chart()->setFlickerFilter(filter);
    updateFlickerColumns();
}

bool FlickerView::overrideMaximumFlickerSearchFrequency() const
{
    return m_settings->overrideMaximumFlickerSearchFrequency();
}

void FlickerView::setOverrideMaximumFlickerSearchFrequency(bool enabled)
{
    // Same order as in setFlickerFilter(): the columns read the flag back from the panel.
    m_settings->setOverrideMaximumFlickerSearchFrequency(enabled);
    chart()->setOverrideMaximumFlickerSearchFrequency(enabled);
    updateFlickerColumns();
}

double FlickerView::maximumFlickerSearchFrequency() const
{
    return m_settings->maximumFlickerSearchFrequency();
}

void FlickerView::setMaximumFlickerSearchFrequency(double frequency)
{
    // The chart gets the value as passed in, while the columns get whatever the panel returns for
    // it after this call.
    m_settings->setMaximumFlickerSearchFrequency(frequency);
    chart()->setMaximumFlickerSearchFrequency(frequency);
    updateFlickerColumns();
}

// Sets all three values before a single column update. Calling the three separate setters would
// invalidate each temporal column three times, 18 invalidations for six columns instead of 6, and
// the first two rounds would mix new values with old ones.
void FlickerView::setFlickerSettings(Spectrane::DigitalFilterPtr filter, bool overrideFrequency,
                                     double frequency)
{
    m_settings->setFilter(filter);
    chart()->setFlickerFilter(filter);
    m_settings->setOverrideMaximumFlickerSearchFrequency(overrideFrequency);
    chart()->setOverrideMaximumFlickerSearchFrequency(overrideFrequency);
    m_settings->setMaximumFlickerSearchFrequency(frequency);
    chart()->setMaximumFlickerSearchFrequency(frequency);
    updateFlickerColumns();
}

void FlickerView::onFlickerFilterChanged(Spectrane::DigitalFilterPtr filter)
{
    // Only passes the edit on. Chart and columns are left alone here and change when
    // setFlickerFilter() or setFlickerSettings() is called.
    emit filterChanged(filter);
}

void FlickerView::onMaximumFlickerSearchFrequencyChanged(bool enabled, qreal frequency)
{
    emit maximumFlickerSearchFrequencyChanged(enabled, frequency);
}

TemporalDomain FlickerView::temporalDomain() const
{
    return chart()->temporalDomain();
}

// Reads the domain from the chart, so it must run after the chart has been switched. A domain
// other than FrequencyDomain gets the time icon.
void FlickerView::updateDomainIcon()
{
    m_domainAction->setIcon(
        QIcon(chart()->temporalDomain() == FrequencyDomain ? frequencyDomainIcon : timeDomainIcon));
}

void FlickerView::toggleDomain()
{
    chart()->setTemporalDomain(chart()->temporalDomain() == FrequencyDomain ? TimeDomain
                                                                            : FrequencyDomain);
    updateDomainIcon();
}

void FlickerView::setTemporalDomain(TemporalDomain domain)
{
    // Without a change neither the chart nor the icon is touched. toggleDomain() needs no such
    // check, as it always picks a different domain.
    if (chart()->temporalDomain() == domain)
        return;
    chart()->setTemporalDomain(domain);
    updateDomainIcon();
}

// Fills the setup with the chart's present scales and limits, so that it opens showing what the
// chart shows. The setup is a child of the popup and is deleted with it.
void FlickerView::showCustomizeAxisDialog()
{
    PopupWidget *popup = Internal::createPopup(this);
    auto *setup = new FlickerAxisSetup(popup);
    setup->setTemporalXAxisScale(chart()->temporalXAxisScale());
    setup->setTemporalYAxisScale(chart()->temporalYAxisScale());
    setup->setFlickerPlot(chart());
    setup->setMinimumXScale(chart()->minimumXScale());
    setup->setMaximumXScale(chart()->maximumXScale());
    setup->setMinimumYScale(chart()->minimumYScale());
    setup->setMaximumYScale(chart()->maximumYScale());
    showAxisSetup(popup, setup);
}

void FlickerView::showSettingsDialog()
{
    PopupWidget *popup = Internal::createPopup(this);
    auto *setup = new FlickerPlotSetup(popup);
    // Set before the connection is made, so that filling in the present domain does not call back
    // into setTemporalDomain().
    setup->setTemporalDomain(chart()->temporalDomain());
    connect(setup, &FlickerPlotSetup::temporalDomainChanged, this, &FlickerView::setTemporalDomain);
    Internal::showPopup(popup, setup, this, toolBar(), Internal::ToolBarEnd::Left);
}

// Puts a header block with the time and the filter settings in front of the base class's table.
// The time is the local time of the call, so two exports of the same data can differ in that line.
QString FlickerView::exportText(QLatin1Char separator) const
{
    QString const sep(separator);
    QString text = QStringLiteral("-----BEGIN HEADER-----\n");
    text += QStringLiteral("Export Time Stamp") + sep
        + QDateTime::currentDateTime().toString(Qt::ISODate) + QLatin1Char('\n');
    // Nothing is added between this text and the END line, so filterSettings() has to finish with
    // a line break of its own for the END line to start a new line.
    text += m_settings->filterSettings(separator);
    text += QStringLiteral("-----END HEADER-----\n");

    text += Internal::TemporalView::exportText(separator);
    return text;
}

QSharedPointer<Spectrane::Temporal> FlickerView::exportedSeries(QModelIndex const &row) const
{
    return chart()->temporal(row, true);
}

namespace {

// The saved state of the flicker settings: the filter's, whether the
// maximum flicker search frequency is overridden, and that frequency.
void saveFlickerSettings(QVariantMap &map, Spectrane::FilterFamily family,
                         Spectrane::FilterType type, int order, double frequency, double bandwidth,
                         bool overrideFrequency, double maximumFrequency)
{
    using Internal::ViewState;
    // The filter's values go into a nested map under "FlickerFilter", apart from the two search
    // frequency entries. restoreState() looks up these same keys, so a key renamed here must be
    // renamed there too.
    QVariantMap filter;
    filter.insert(QStringLiteral("FlickerFamily"), ViewState::shortValue(family));
    filter.insert(QStringLiteral("FlickerType"), ViewState::shortValue(type));
    filter.insert(QStringLiteral("Order"), order);
    filter.insert(QStringLiteral("Frequency"), frequency);
    filter.insert(QStringLiteral("Bandwidth"), bandwidth);
    map.insert(QStringLiteral("FlickerFilter"), filter);
    map.insert(QStringLiteral("OverrideMaximumFlickerSearchFrequency"),
               ViewState::shortValue(overrideFrequency ? 1 : 0));
    map.insert(QStringLiteral("MaximumFlickerSearchFrequency"), maximumFrequency);
}

} // namespace

// A view just made shows the time domain with the settings of
// initialSettings().
QByteArray FlickerView::madeState()
{
    using Internal::ViewState;
    ::Pexaro::FlickerSettings const made = initialSettings();
    // Stands in when the initial filter is null or is not a DSPFilter. It is declared at this
    // level because the pointer may refer to it until the values are saved.
    Spectrane::DSPFilter const none;
    auto const *filter = dynamic_cast<Spectrane::DSPFilter const *>(made.filter.data());
    if (!filter)
        filter = &none;
    QVariantMap map;
    map.insert(QStringLiteral("TemporalDomain"), ViewState::shortValue(TimeDomain));
    // made.frequency is the maximum search frequency and goes last; the filter's own frequency is
    // its cutoffFrequency(). Both are doubles, so the compiler would not notice them being
    // swapped.
    saveFlickerSettings(map, filter->family(), filter->type(), filter->order(),
                        filter->cutoffFrequency(), filter->bandwidth(), made.overrideFrequency,
                        made.frequency);
    saveMadeShownParts(map);
    return ViewState::write(map);
}

QByteArray FlickerView::saveState() const
{
    using Internal::ViewState;
    // QVariantMap sorts by key, so the order of the inserts here and in madeState() makes no
    // difference. What must agree between the two is the set of keys and the type of each value.
    QVariantMap map;
    map.insert(QStringLiteral("TemporalDomain"), ViewState::shortValue(chart()->temporalDomain()));
    saveFlickerSettings(map, m_settings->filterFamily(), m_settings->filterType(),
                        m_settings->order(), m_settings->frequency(), m_settings->bandwidth(),
                        m_settings->overrideMaximumFlickerSearchFrequency(),
                        m_settings->maximumFlickerSearchFrequency());
    saveShownParts(map);
    return ViewState::write(map);
}

// Returns false only when the bytes cannot be read, before anything has been changed. After that,
// entries that are absent or not accepted are passed over one by one, the rest still apply, and
// the result is true.
bool FlickerView::restoreState(QByteArray const &state)
{
    using Internal::ViewState;
    QVariantMap map;
    if (!ViewState::read(state, map))
        return false;

    // The number is compared with both domains before the cast, so an unknown value leaves the
    // chart's domain as it is.
    short const domain = ViewState::toShort(map.value(QStringLiteral("TemporalDomain")));
    if (domain == TimeDomain || domain == FrequencyDomain)
        setTemporalDomain(static_cast<TemporalDomain>(domain));
    // A state without the list's choice hides the list.
    restoreShownParts(map, false);

    // From here on the values go to the panel only; this method does not pass them to the chart
    // and does not call updateFlickerColumns().
    QVariant const filterValue = map.value(QStringLiteral("FlickerFilter"));
    if (filterValue.type() == QVariant::Map) {
        QVariantMap const filter = filterValue.toMap();
        if (filter.contains(QStringLiteral("FlickerFamily"))) {
            short family = ViewState::toShort(filter.value(QStringLiteral("FlickerFamily")));
            // Files of early versions store no family: Butterworth.
            if (family == 0)
                family = 2;
            // A stored 0 has become 2 by now, so 0 and 2 both select the same family. Another
            // number, say 3, leaves the panel's family unchanged.
            if (family == 2)
                m_settings->setFilterFamily(family);
        }
        if (filter.contains(QStringLiteral("FlickerType"))) {
            // A stored 3, for example, is not in the list below: the panel keeps its type, and the
            // order, frequency and bandwidth are still restored.
            short const type = ViewState::toShort(filter.value(QStringLiteral("FlickerType")));
            // Only the types the panel offers.
            if (type == 0 || type == 1 || type == 2 || type == 4 || type == 5)
                m_settings->setFilterType(type);
        }
        // toInt() gives 0 for a value that does not convert to a number.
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
    return true;
}

} // namespace PEXARO_VIEWS_NAMESPACE
