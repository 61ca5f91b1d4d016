/*
 * Builds the response-time view around one editor that the chart, the settings panel, the results
 * panel and the step-response pop-up share, and turns that editor's settings into a saved map and
 * back. The constructor creates the editor, hands it to the chart and then to the panels. Saving
 * runs from editorSettings() through state() into bytes, a variant or a data stream. Restoring
 * runs the other way and ends in applyState(), which checks the stored values and passes them to
 * the editor's setters.
 */
#include "responsetimeview.h"

#include "responsetimeaxissetup.h"
#include "responsetimeeditor.h"
#include "responsetimeplot.h"
#include "responsetimeresult.h"
#include "responsetimesetup.h"
#include "temporalviewparts.h"

#include "../common/viewstate.h"

#include "../viewbinding.h"

#include <corvane/model/datafieldid.h>
#include <corvane/model/measurementdatafield.h>
#include <spectrane/temporal/movingaveragefilter.h>
#include <spectrane/temporal/temporal.h>
#include <utils/widgets/popupwidget.h>

#include <QAction>

#include <cmath>

namespace PEXARO_VIEWS_NAMESPACE {

namespace FieldId = Application::DataFieldId;

namespace {

// Gives null when the editor's moving-window entry is not a MovingAverageFilter, so callers test
// the result before using the averaging window.
Spectrane::MovingAverageFilter *averageFilter(ResponseTimeEditor *editor)
{
    return dynamic_cast<Spectrane::MovingAverageFilter *>(editor->filter(MovingWindowAverage));
}

// These strings are the stored format: editorSettings() writes them and applyState() looks them
// up. Renaming one makes states saved earlier lose that setting silently, because applyState()
// skips a key it does not find. The last key names the nested map that holds the others.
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
QString const settingsKey = QStringLiteral("ResponseTimeSettings");

} // namespace

// The base class is constructed before m_editor, so the plot factory cannot pass the editor on;
// the body does that once both exist.
ResponseTimeView::ResponseTimeView(Application::IWorkspaceWidget *workspace)
    : Internal::TemporalView(QStringLiteral("Response Time"), workspace,
                             [](QWidget *view) { return new ResponseTimePlot(view); })
    , m_editor(new ResponseTimeEditor(this))
{
    chart()->setResponseTimeEditor(m_editor);

    m_stepResponseAction = new QAction(
        QIcon(QStringLiteral(PEXARO_VIEWS_RESOURCE_PREFIX "images/stepresponse_16x16.png")),
        tr("Adjust Step Response Range"), this);
    connect(m_stepResponseAction, &QAction::triggered, this,
            &ResponseTimeView::showStepResponseRangeSettings);
    fillToolBar(m_stepResponseAction);

    m_settings = new ResponseTimeSetup(panelArea());
    m_settings->setResponseTimeEditor(m_editor);
    m_results = new ResponseTimeResult(panelArea());
    m_results->setResponseTimeEditor(m_editor);
    createListPanel();

    layOut({ m_settings, m_results, listPanel() });

    // Applies the rule of followTemporalMode() to the mode the view starts in.
    m_settings->setVisible(temporalMode() == SingleMode);
}

ResponseTimeView::~ResponseTimeView()
{
    // The chart stops listening before the models and the editor go.
    detachChart();
    chart()->setResponseTimeEditor(nullptr);
}

ResponseTimePlot *ResponseTimeView::chart() const
{
    // The cast holds because the factory given to the base in the constructor makes a
    // ResponseTimePlot.
    return static_cast<ResponseTimePlot *>(temporalChart());
}

// Hands setColumns() three fields in this order: name, percent flicker and flicker index. The last
// two use one translated text for both of their captions.
void ResponseTimeView::selectModelColumns()
{
    using Bound::MeasurementDataFormatter;
    using Bound::TemporalDataField;
    QList<QSharedPointer<Application::MeasurementDataField>> fields;
    QString const temporal = QStringLiteral("Temporal");
    fields << QSharedPointer<Application::MeasurementDataField>(
        new Application::MeasurementTextDataField(
            &MeasurementDataFormatter::measurementName, FieldId::ViewColumn, QStringLiteral("Name"),
            QStringLiteral("Name"), QStringLiteral("General"), false, false, false));
    QString const percent = tr("Percent Flicker (%)");
    fields << QSharedPointer<Application::MeasurementDataField>(
        new TemporalDataField(TemporalDataField::PercentFlicker, FieldId::PercentFlicker, percent,
                              percent, temporal, 1.0, QString(), false, true, false));
    QString const index = tr("Flicker Index");
    fields << QSharedPointer<Application::MeasurementDataField>(
        new TemporalDataField(TemporalDataField::FlickerIndex, FieldId::FlickerIndex, index, index,
                              temporal, 1.0, QString(), false, true, false));
    setColumns(fields);
}

void ResponseTimeView::followTemporalMode(TemporalMode mode)
{
    m_settings->setVisible(mode == SingleMode);
}

// Copies the chart's present scale modes and limits into the setup before it is shown, so the
// pop-up opens on what the axes use now.
void ResponseTimeView::showCustomizeAxisDialog()
{
    PopupWidget *popup = Internal::createPopup(this);
    auto *setup = new ResponseTimeAxisSetup(popup);
    setup->setResponseTimePlot(chart());
    setup->setTemporalXAxisScale(chart()->temporalXAxisScale());
    setup->setMinimumXScale(chart()->minimumXScale());
    setup->setMaximumXScale(chart()->maximumXScale());
    setup->setTemporalYAxisScale(chart()->temporalYAxisScale());
    setup->setMinimumYScale(chart()->minimumYScale());
    setup->setMaximumYScale(chart()->maximumYScale());
    showAxisSetup(popup, setup);
}

void ResponseTimeView::showSettingsDialog() { }

void ResponseTimeView::showStepResponseRangeSettings()
{
    PopupWidget *popup = Internal::createPopup(this);
    auto *range = new StepResponseRangeWidget(popup);
    range->setLowerRange(m_editor->stepResponseZoneLowerLimit());
    range->setUpperRange(m_editor->stepResponseZoneUpperLimit());
    range->setZoneVisible(m_editor->isStepResponseZoneEnabled());
    // Connected after the three setters above, so filling the pop-up with the editor's values
    // cannot write back into the editor.
    connect(range, &StepResponseRangeWidget::rangeChanged, m_editor,
            &ResponseTimeEditor::setStepResponseZoneLimits);
    connect(range, &StepResponseRangeWidget::rangeVisibleChanged, m_editor,
            &ResponseTimeEditor::setStepResponseZoneEnabled);
    Internal::showPopup(popup, range, this, toolBar(), Internal::ToolBarEnd::Left);
}

QSharedPointer<Spectrane::Temporal> ResponseTimeView::exportedSeries(QModelIndex const &row) const
{
    return chart()->temporal(row);
}

namespace {

// The saved state of the editor's settings.
QVariantMap editorSettings(ResponseTimeEditor *editor)
{
    // Used for a live editor by state() and for a fresh one by madeState(), so both write the same
    // keys. Enum values go in as int, which applyState() checks before casting back.
    QVariantMap settings;
    settings.insert(modeKey, int(editor->mode()));
    settings.insert(zoneVisibleKey, editor->isStepResponseZoneEnabled() ? 1 : 0);
    settings.insert(zoneLowKey, editor->stepResponseZoneLowerLimit());
    settings.insert(zoneHighKey, editor->stepResponseZoneUpperLimit());
    settings.insert(filterKey, int(editor->currentFilter()));
    // Without an averaging filter the key is left out, and applyState() then leaves the window as
    // it is.
    if (Spectrane::MovingAverageFilter *average = averageFilter(editor))
        settings.insert(averageKey, average->average());
    settings.insert(limitsKey, editor->isLimitsEnabled() ? 1 : 0);
    settings.insert(limitLowKey, editor->levelLowerLimit());
    settings.insert(limitHighKey, editor->levelUpperLimit());
    settings.insert(noiseKey, editor->noiseLevel());
    settings.insert(originalKey, editor->isOriginalResponseVisible());
    return settings;
}

} // namespace

QVariantMap ResponseTimeView::state() const
{
    QVariantMap map;
    saveShownParts(map);
    // The editor's settings sit in a map of their own, apart from the shown parts at the top
    // level; applyState() unpacks them in the same way.
    map.insert(settingsKey, editorSettings(m_editor));
    return map;
}

// A view just made holds the settings of an editor just made (the editor
// holds no widget), with its list and grid shown.
QByteArray ResponseTimeView::madeState()
{
    ResponseTimeEditor editor;
    // Follows the steps of state() with default values. A key added to state() must be added here
    // too, or a view that was never built would save a different map from a new one.
    QVariantMap map;
    saveMadeShownParts(map);
    map.insert(settingsKey, editorSettings(&editor));
    return Internal::ViewState::write(map);
}

void ResponseTimeView::applyState(QVariantMap const &map)
{
    using Internal::ViewState;
    // A map without the list's choice shows the list.
    restoreShownParts(map, true);

    // A map without this key, or with something there that is not a map, gives empty settings.
    // Each has() test below then fails and the editor keeps its values.
    QVariantMap const settings = map.value(settingsKey).toMap();
    auto has = [&settings](QString const &key) { return settings.contains(key); };
    auto number
        = [&settings](QString const &key) { return ViewState::toShort(settings.value(key)); };
    // Each editor setter checks its own range: an out-of-range value is
    // dropped there.
    // A value that does not convert reads 0; a stored NaN or infinity is
    // damage, not a setting, and is dropped.
    auto fraction = [&settings](QString const &key, double &value) {
        // For example, a stored 0.25 gives 0.25 and true, the text "abc" gives 0.0 and true, and
        // an infinity gives false and leaves value untouched.
        QVariant const stored = settings.value(key);
        bool converts = false;
        double const number = stored.toDouble(&converts);
        if (converts && !std::isfinite(number))
            return false;
        value = converts ? number : 0.0;
        return true;
    };
    // Shared by the reads below. Each setter sits behind a successful fraction() call in the same
    // condition, so it never receives the number left by an earlier key.
    double value = 0.0;
    if (has(modeKey)) {
        short const mode = number(modeKey);
        // The range test relies on Auto and Disable being the ends of the enum. A mode added
        // outside that span would be dropped on restore until the test is widened.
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
        // Tested value by value, not as a range, so a new filter must be named here before a saved
        // choice of it is restored.
        if (filter == NoFilter || filter == MovingWindowAverage)
            m_editor->setCurrentFilter(static_cast<ResponseTimeFilter>(filter));
    }
    if (has(averageKey)) {
        // The window only: the current record is not filtered again until
        // the next record or setting change.
        if (Spectrane::MovingAverageFilter *average = averageFilter(m_editor)) {
            short const window = number(averageKey);
            // The filter supplies its own inclusive bounds. A window outside them is dropped, not
            // clamped, and the present average stays.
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
    // Bytes that cannot be read end here, before applyState(), so a failed restore changes nothing
    // in the view.
    if (!Internal::ViewState::read(bytes, map))
        return false;
    applyState(map);
    return true;
}

QVariant &operator<<(QVariant &variant, ResponseTimeView const &view)
{
    // Replaces whatever the variant held with the state map.
    variant = view.state();
    return variant;
}

QVariant const &operator>>(QVariant const &variant, ResponseTimeView &view)
{
    // A variant of another type is passed over and the view keeps its state; the caller gets no
    // sign of it.
    if (variant.type() == QVariant::Map)
        view.applyState(variant.toMap());
    return variant;
}

QDataStream &operator<<(QDataStream &stream, ResponseTimeView const &view)
{
    // The state travels as one QVariant, not as a bare map, so the reading operator must take a
    // QVariant from the stream as well.
    QVariant variant;
    variant << view;
    stream << variant;
    return stream;
}

QDataStream &operator>>(QDataStream &stream, ResponseTimeView &view)
{
    QVariant variant;
    stream >> variant;
    // A short or damaged stream leaves the view as it was; the caller finds the failure in the
    // stream's status.
    if (stream.status() == QDataStream::Ok)
        variant >> view;
    return stream;
}

} // namespace PEXARO_VIEWS_NAMESPACE
