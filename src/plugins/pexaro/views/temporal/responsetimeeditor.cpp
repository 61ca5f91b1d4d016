/*
 * Puts a Qt face on the colour-science library's response-time editor: calls go to a core object
 * that filters and measures, and its signals are raised again as this class's own. Zones change
 * form on the way, between the core's named fields and the view's indexed array. While the core
 * announces calculationsChanged() a counter is up, and calls guarded by refuse() are dropped with
 * a warning, because a new calculation would wait for the lock still held. The getters stay usable
 * then, which is how a chart redraws. The original-response flag lives here and not in the core.
 */
#include "responsetimeeditor.h"

#include <spectrane/temporal/responsetimeeditor.h>
#include <spectrane/temporal/temporal.h>

namespace PEXARO_VIEWS_NAMESPACE {

namespace {

// The position of each field in this list is its index in the view's zone, and toCore() and the
// chart read the values by those numbers. Levels take 0 to 7 and times 8 to 13. The falling edge
// needs care: its levels run lower (5) then upper (6), but its times run upper (10) then lower
// (11). A change of order here has to be made in toCore() as well.
Pexaro::ResponseTimeZone fromCore(Spectrane::ResponseTimeZone const &zone)
{
    double const fields[14]
        = { zone.riseStartLevel, zone.riseLowerLevel, zone.riseUpperLevel, zone.riseEndLevel,
            zone.fallEndLevel,   zone.fallLowerLevel, zone.fallUpperLevel, zone.fallStartLevel,
            zone.riseLowerTime,  zone.riseUpperTime,  zone.fallUpperTime,  zone.fallLowerTime,
            zone.startTime,      zone.endTime };
    return ResponseTimeEditor::toZone(fields);
}

// The inverse of fromCore(), index for index, so a zone sent to the core and back keeps its
// values. For example v[8] becomes riseLowerTime, which fromCore() puts back at place 8.
Spectrane::ResponseTimeZone toCore(Pexaro::ResponseTimeZone const &zone)
{
    double const *v = zone.values;
    Spectrane::ResponseTimeZone core;
    core.riseStartLevel = v[0];
    core.riseLowerLevel = v[1];
    core.riseUpperLevel = v[2];
    core.riseEndLevel = v[3];
    core.fallEndLevel = v[4];
    core.fallLowerLevel = v[5];
    core.fallUpperLevel = v[6];
    core.fallStartLevel = v[7];
    core.riseLowerTime = v[8];
    core.riseUpperTime = v[9];
    core.fallUpperTime = v[10];
    core.fallLowerTime = v[11];
    core.startTime = v[12];
    core.endTime = v[13];
    return core;
}

} // namespace

// Taking the array by reference fixes its length at 14 when compiling, so a shorter list of fields
// cannot be passed. The loop runs to the zone's own Count, which therefore must not be larger than
// 14.
Pexaro::ResponseTimeZone ResponseTimeEditor::toZone(double const (&fields)[14])
{
    Pexaro::ResponseTimeZone zone;
    for (int i = 0; i < Pexaro::ResponseTimeZone::Count; ++i)
        zone.values[i] = fields[i];
    return zone;
}

// The core is created as a QObject child, so it is destroyed together with this object and the
// destructor has nothing to delete.
ResponseTimeEditor::ResponseTimeEditor(QObject *parent)
    : QObject(parent)
    , m_core(new Spectrane::ResponseTimeEditor(this))
{
    // The zone travels in signals that may be queued. A library whose entry
    // nobody initializes (the second build) registers it on first use.
    if (!QMetaType::type("Pexaro::ResponseTimeZone"))
        qRegisterMetaType<Pexaro::ResponseTimeZone>("Pexaro::ResponseTimeZone");
    // Direct connections: calculationsChanged() reaches the view's widgets
    // while the core still holds its calculation lock, as documented.
    connect(m_core, &Spectrane::ResponseTimeEditor::temporalChanged, this,
            &ResponseTimeEditor::temporalChanged, Qt::DirectConnection);
    connect(
        m_core, &Spectrane::ResponseTimeEditor::calculationsChanged, this,
        [this] {
            // A counter and not a flag, so that an announcement nested in another one keeps the
            // guard up: it goes 1, 2, 1, and refuse() lets calls through again only when the
            // outermost emission has returned and it is back at 0. The direct connection matters
            // here, since the slots must run between the two steps.
            ++m_announcing;
            emit calculationsChanged();
            --m_announcing;
        },
        Qt::DirectConnection);
    connect(m_core, &Spectrane::ResponseTimeEditor::modeChanged, this,
            &ResponseTimeEditor::modeChanged, Qt::DirectConnection);
    connect(m_core, &Spectrane::ResponseTimeEditor::propertyChanged, this,
            &ResponseTimeEditor::propertyChanged, Qt::DirectConnection);
    connect(
        m_core, &Spectrane::ResponseTimeEditor::zoneChanged, this,
        [this](Spectrane::ResponseTimeZone zone) { emit zoneChanged(fromCore(zone)); },
        Qt::DirectConnection);
}

ResponseTimeEditor::~ResponseTimeEditor() = default;

// The guard for calls that would start a calculation. Callers must return at once on true, before
// they touch the core, which would otherwise wait for a lock its own announcement holds. Outside
// an announcement it has no effect and returns false.
bool ResponseTimeEditor::refuse(char const *operation)
{
    if (m_announcing == 0)
        return false;
    // Counted as well as logged, so that refusedReentries() can tell that a call was dropped; the
    // void setters give their caller no other sign.
    ++m_refused;
    qWarning("ResponseTimeEditor: %s from a calculationsChanged() slot refused", operation);
    return true;
}

// A false result can come from the guard as well as from the core. When the guard refuses, the
// core is not touched and keeps the record it had. An empty pointer is how the chart takes the
// current record away.
bool ResponseTimeEditor::setTemporal(QSharedPointer<Spectrane::Temporal> temporal)
{
    if (refuse("setTemporal"))
        return false;
    return m_core->setTemporal(temporal);
}

QSharedPointer<Spectrane::Temporal> ResponseTimeEditor::temporal() const
{
    return m_core->temporal();
}

// The getters carry no guard, because the chart calls them from its calculationsChanged() slot,
// exactly while the guarded calls are refused.
QVector<double> ResponseTimeEditor::filteredData() const
{
    return m_core->filteredData();
}

// One entry per sample, matched by index with the times and filtered data: the chart draws 1 as a
// peak and -1 as a valley.
QVector<Spectrane::TemporalTransitions> ResponseTimeEditor::transitions() const
{
    return m_core->transitions();
}

void ResponseTimeEditor::update()
{
    if (refuse("update"))
        return;
    m_core->update();
}

void ResponseTimeEditor::applyFilter()
{
    if (refuse("applyFilter"))
        return;
    m_core->applyFilter();
}

void ResponseTimeEditor::calculate()
{
    if (refuse("calculate"))
        return;
    m_core->calculate();
}

int ResponseTimeEditor::peaks() const
{
    return m_core->peaks();
}

int ResponseTimeEditor::valleys() const
{
    return m_core->valleys();
}

double ResponseTimeEditor::minimum() const
{
    return m_core->minimum();
}

double ResponseTimeEditor::maximum() const
{
    return m_core->maximum();
}

int ResponseTimeEditor::minimumIndex() const
{
    return m_core->minimumIndex();
}

int ResponseTimeEditor::maximumIndex() const
{
    return m_core->maximumIndex();
}

double ResponseTimeEditor::contrast() const
{
    return m_core->contrast();
}

double ResponseTimeEditor::correction(double time) const
{
    return m_core->correction(time);
}

int ResponseTimeEditor::findPeakValleyIndices(int peak, int &previousValley, int &nextValley)
{
    return m_core->findPeakValleyIndices(peak, previousValley, nextValley);
}

void ResponseTimeEditor::responseTime(Spectrane::TemporalTransitionMode mode, int peak,
                                      double &rise, double &fall, Pexaro::ResponseTimeZone *zone)
{
    // Without a zone there is nothing to convert, and the null pointer is passed on so the core
    // reports only rise and fall.
    if (!zone) {
        m_core->responseTime(mode, peak, rise, fall, nullptr);
        return;
    }
    // The core writes only the fields it measures; the others keep what the
    // caller's zone held.
    Spectrane::ResponseTimeZone core = toCore(*zone);
    m_core->responseTime(mode, peak, rise, fall, &core);
    *zone = fromCore(core);
}

void ResponseTimeEditor::setZone(Pexaro::ResponseTimeZone zone)
{
    m_core->setZone(toCore(zone));
}

// Both ends are in seconds. The chart works in milliseconds and divides by 1000 before it calls,
// so a drag from 120 to 150 arrives as 0.12 and 0.15.
void ResponseTimeEditor::setCustomRange(double start, double end)
{
    m_core->setCustomRange(start, end);
}

void ResponseTimeEditor::clearCustomRange()
{
    m_core->clearCustomRange();
}

double ResponseTimeEditor::customRangeStart() const
{
    return m_core->customRangeStart();
}

double ResponseTimeEditor::customRangeEnd() const
{
    return m_core->customRangeEnd();
}

// The three results come back through the references in seconds; the chart multiplies them by 1000
// and takes a lower or upper of 0 or less to mean that nothing was measured.
void ResponseTimeEditor::manualResponseTime(double start, double end, double &response,
                                            double &lower, double &upper)
{
    m_core->manualResponseTime(start, end, response, lower, upper);
}

void ResponseTimeEditor::manualResponseTime(double &response, double &lower, double &upper)
{
    m_core->manualResponseTime(response, lower, upper);
}

// The cast carries over the number and not the name, so the enumerators of ResponseTimeFilter must
// keep the same values as the core's. The same holds for the casts of the mode and of the current
// filter below.
Spectrane::IDigitalFilter *ResponseTimeEditor::filter(ResponseTimeFilter filter)
{
    return m_core->filter(static_cast<Spectrane::ResponseTimeFilter>(filter));
}

void ResponseTimeEditor::setMode(ResponseTimeMode mode)
{
    if (refuse("setMode"))
        return;
    m_core->setMode(static_cast<Spectrane::ResponseTimeMode>(mode));
}

ResponseTimeMode ResponseTimeEditor::mode() const
{
    return static_cast<ResponseTimeMode>(m_core->mode());
}

void ResponseTimeEditor::setCurrentFilter(ResponseTimeFilter filter)
{
    if (refuse("setCurrentFilter"))
        return;
    m_core->setCurrentFilter(static_cast<Spectrane::ResponseTimeFilter>(filter));
}

ResponseTimeFilter ResponseTimeEditor::currentFilter() const
{
    return static_cast<ResponseTimeFilter>(m_core->currentFilter());
}

void ResponseTimeEditor::setNoiseLevel(double level)
{
    if (refuse("setNoiseLevel"))
        return;
    m_core->setNoiseLevel(level);
}

double ResponseTimeEditor::noiseLevel() const
{
    return m_core->noiseLevel();
}

// A fraction of the record's amplitude range and not an amplitude; the chart converts it with its
// amplitude() before drawing the line.
void ResponseTimeEditor::setLevelLowerLimit(double limit)
{
    if (refuse("setLevelLowerLimit"))
        return;
    m_core->setLevelLowerLimit(limit);
}

double ResponseTimeEditor::levelLowerLimit() const
{
    return m_core->levelLowerLimit();
}

void ResponseTimeEditor::setLevelUpperLimit(double limit)
{
    if (refuse("setLevelUpperLimit"))
        return;
    m_core->setLevelUpperLimit(limit);
}

double ResponseTimeEditor::levelUpperLimit() const
{
    return m_core->levelUpperLimit();
}

void ResponseTimeEditor::setLimitsEnabled(bool enabled)
{
    if (refuse("setLimitsEnabled"))
        return;
    m_core->setLimitsEnabled(enabled);
}

bool ResponseTimeEditor::isLimitsEnabled() const
{
    return m_core->isLimitsEnabled();
}

void ResponseTimeEditor::setSlide(int slide)
{
    if (refuse("setSlide"))
        return;
    m_core->setSlide(slide);
}

int ResponseTimeEditor::slide() const
{
    return m_core->slide();
}

// Also a fraction of the amplitude range. On a record from 20 to 220, a limit of 0.1 is drawn at
// 0.1 * 200 + 20 = 40.
void ResponseTimeEditor::setStepResponseZoneLowerLimit(double limit)
{
    m_core->setStepResponseZoneLowerLimit(limit);
}

double ResponseTimeEditor::stepResponseZoneLowerLimit() const
{
    return m_core->stepResponseZoneLowerLimit();
}

void ResponseTimeEditor::setStepResponseZoneUpperLimit(double limit)
{
    m_core->setStepResponseZoneUpperLimit(limit);
}

double ResponseTimeEditor::stepResponseZoneUpperLimit() const
{
    return m_core->stepResponseZoneUpperLimit();
}

bool ResponseTimeEditor::isStepResponseZoneEnabled() const
{
    return m_core->isStepResponseZoneEnabled();
}

bool ResponseTimeEditor::isOriginalResponseVisible() const
{
    return m_originalResponseVisible;
}

double ResponseTimeEditor::defaultNoiseLevel()
{
    return Spectrane::ResponseTimeEditor::defaultNoiseLevel();
}

double ResponseTimeEditor::minimumNoiseLevel() const
{
    return m_core->minimumNoiseLevel();
}

double ResponseTimeEditor::maximumNoiseLevel() const
{
    return m_core->maximumNoiseLevel();
}

double ResponseTimeEditor::minimumLevel() const
{
    return m_core->minimumLevel();
}

double ResponseTimeEditor::maximumLevel() const
{
    return m_core->maximumLevel();
}

int ResponseTimeEditor::minimumSlide() const
{
    return m_core->minimumSlide();
}

int ResponseTimeEditor::maximumSlide() const
{
    return m_core->maximumSlide();
}

void ResponseTimeEditor::setStepResponseZoneEnabled(bool enable)
{
    m_core->setStepResponseZoneEnabled(enable);
}

void ResponseTimeEditor::setStepResponseZoneLimits(qreal lower, qreal upper)
{
    m_core->setStepResponseZoneLimits(lower, upper);
}

// Changes only what is drawn, so the core is not involved. calculationsChanged() is emitted to
// make the chart redraw with the new flag, although nothing was recalculated. As it does not pass
// through the lambda in the constructor, the counter stays down and slots are not refused. Setting
// the value it already has emits nothing.
void ResponseTimeEditor::setOriginalResponseVisible(bool visible)
{
    if (visible == m_originalResponseVisible)
        return;
    m_originalResponseVisible = visible;
    emit propertyChanged();
    emit calculationsChanged();
}

// A refused reset returns before the flag is changed too, so the core's settings and the flag are
// either both put back or both left alone.
void ResponseTimeEditor::reset()
{
    if (refuse("reset"))
        return;
    m_core->reset();
    m_originalResponseVisible = true;
}

} // namespace PEXARO_VIEWS_NAMESPACE
