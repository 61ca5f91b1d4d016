/*
 * Finds, by halving steps, the lamp current at which the meter reads each wanted colour
 * temperature, and stores it in the calibration object. start() sets up the range and the first
 * level; each process() call then does one step: drive if needed, measure, compare, and correct
 * the current or accept the level. Lamp, meter and search values are shared between threads under
 * one mutex, which is released while the devices work and while signals are emitted. An atomic
 * flag lets one step run at a time.
 */
#include "lightsourcecalibrationsearch.h"

#include <colorimeter/ireadings.h>
#include <lamp/icalibration.h>
#include <spectrane/colorimetry/tristimulus.h>

#include <QThread>

#include <atomic>
#include <cmath>

namespace Lumentor {

namespace {

// One flag for the whole process: a step in one search object keeps steps in every other one from
// starting.
std::atomic<bool> busyFlag { false };

// Clears the busy flag however a step ends.
class BusyGuard
{
public:
    // The flag is already set by process() when the guard is made; the guard announces it here and
    // clears it at the end.
    explicit BusyGuard(LightSourceCalibrationSearch *search)
        : m_search(search)
    {
        emit m_search->busyChanged(true);
    }
    ~BusyGuard()
    {
        // Cleared before the signal, so a receiver that reacts at once finds the search free for
        // another step.
        busyFlag = false;
        emit m_search->busyChanged(false);
    }

private:
    LightSourceCalibrationSearch *m_search;
};

} // namespace

LightSourceCalibrationSearch::LightSourceCalibrationSearch(QObject *parent)
    : QObject(parent)
{ }

LightSourceCalibrationSearch::~LightSourceCalibrationSearch() = default;

// The setters may be called while a step runs. The step works on its own copies of the shared
// pointers, so a replaced device stays alive until the step is over.
void LightSourceCalibrationSearch::setLamp(Lamp::LampPtr const &lamp)
{
    std::lock_guard<std::mutex> locker(m_mutex);
    m_lamp = lamp;
}

Lamp::LampPtr LightSourceCalibrationSearch::lamp() const
{
    std::lock_guard<std::mutex> locker(m_mutex);
    return m_lamp;
}

void LightSourceCalibrationSearch::setMeter(Meter::MeterPtr const &meter)
{
    std::lock_guard<std::mutex> locker(m_mutex);
    m_meter = meter;
}

Meter::MeterPtr LightSourceCalibrationSearch::meter() const
{
    std::lock_guard<std::mutex> locker(m_mutex);
    return m_meter;
}

void LightSourceCalibrationSearch::setCalibration(
    QSharedPointer<Lamp::IChromaticityCalibration> const &calibration)
{
    std::lock_guard<std::mutex> locker(m_mutex);
    m_calibration = calibration;
}

QSharedPointer<Lamp::IChromaticityCalibration> LightSourceCalibrationSearch::calibration() const
{
    std::lock_guard<std::mutex> locker(m_mutex);
    return m_calibration;
}

LightSourceCalibrationMode LightSourceCalibrationSearch::mode() const
{
    std::lock_guard<std::mutex> locker(m_mutex);
    return m_mode;
}

void LightSourceCalibrationSearch::setMode(LightSourceCalibrationMode mode)
{
    std::lock_guard<std::mutex> locker(m_mutex);
    m_mode = mode;
}

int LightSourceCalibrationSearch::settleTime() const
{
    std::lock_guard<std::mutex> locker(m_mutex);
    return m_settleTime;
}

void LightSourceCalibrationSearch::setSettleTime(int milliseconds)
{
    std::lock_guard<std::mutex> locker(m_mutex);
    // A negative time becomes 0, which driveLamp() takes as no pause.
    m_settleTime = qMax(0, milliseconds);
}

// Relative comparison to about one part in 10^12. Adding 1 keeps it usable near zero, where a
// purely relative test would reject tiny differences. Example: 2856 and 2856.000000001 count as
// equal (1000 against 2857), 2856 and 2856.000001 do not (1000000 against 2857).
bool LightSourceCalibrationSearch::sameTemperature(double a, double b)
{
    double const p = a + 1.0;
    double const q = b + 1.0;
    return std::fabs(p - q) * 1e12 <= std::min(std::fabs(p), std::fabs(q));
}

// Prepares a run and returns false, changing nothing, without an open lamp and a calibration
// object. The mutex is held throughout and is not recursive, so the locking getters must not be
// called in here.
bool LightSourceCalibrationSearch::start()
{
    std::lock_guard<std::mutex> locker(m_mutex);
    if (!m_lamp || !m_lamp->isOpen() || !m_calibration)
        return false;
    if (!m_lamp->isLampOn())
        m_lamp->setLampStatus(true);
    double const minimum = m_lamp->minimumTargetCurrent();
    double const maximum = m_lamp->maximumTargetCurrent();
    // Begins in the middle of the range with half the range as the step. For 0 to 8 A both target
    // and step are 4, and the first correction halves the step and goes to 2 or 6.
    m_step = (maximum - minimum) * 0.5;
    m_target = minimum + m_step;
    m_level = 0;
    // A partial run measures the level whose temperature equals the reference. If none matches,
    // level 0 is used.
    if (m_mode == PartialCalibration) {
        double const reference = m_calibration->referenceColorTemperature();
        for (int i = 0; i < m_calibration->maximumColorTemperatureLevels(); ++i) {
            if (sameTemperature(m_calibration->colorTemperatureKelvin(i), reference)) {
                m_level = i;
                break;
            }
        }
    }
    m_targetTemperature = m_calibration->colorTemperatureKelvin(m_level);
    m_stable = 0;
    m_completed = false;
    m_failed = false;
    m_error.clear();
    m_reading.clear();
    // The first step sets the current and settles on its worker thread, so
    // the caller's thread never waits for the lamp.
    m_pending = true;
    m_started = true;
    return true;
}

// Sets the current and then waits for the lamp to settle. Lamp and time are copied under the lock
// and the wait happens without it; the caller must not hold the mutex, or the lock here would
// deadlock.
void LightSourceCalibrationSearch::driveLamp(double amperes)
{
    Lamp::LampPtr lamp;
    int settle;
    {
        std::lock_guard<std::mutex> locker(m_mutex);
        lamp = m_lamp;
        settle = m_settleTime;
    }
    if (!lamp)
        return;
    lamp->setTargetCurrent(amperes, true);
    if (settle > 0)
        QThread::msleep(ulong(settle));
}

bool LightSourceCalibrationSearch::process(bool &finished)
{
    bool expected = false;
    // Tests and sets the flag in one operation, so two threads cannot both get through. The loser
    // returns before the guard exists and so does not clear the winner's flag; its finished
    // argument is left as it was.
    if (!busyFlag.compare_exchange_strong(expected, true))
        return false;
    BusyGuard guard(this);
    finished = false;
    return step(finished);
}

// The lamp and the meter are driven without the lock, so readers on other
// threads never wait through a settling pause; only this step (one at a
// time, by the busy flag) writes the search values.
bool LightSourceCalibrationSearch::step(bool &finished)
{
    Lamp::LampPtr lamp;
    Meter::MeterPtr meter;
    QSharedPointer<Lamp::IChromaticityCalibration> calibration;
    bool pending;
    double target;
    {
        std::lock_guard<std::mutex> locker(m_mutex);
        if (!m_started || m_failed || m_completed || !m_calibration)
            return false;
        lamp = m_lamp;
        meter = m_meter;
        calibration = m_calibration;
        pending = m_pending;
        target = m_target;
    }
    // Returning false with finished still false means that no step was done, not that the run has
    // ended.
    if (!meter || !meter->isOpen() || !lamp || !lamp->isOpen())
        return false;
    if (pending) {
        driveLamp(target);
        std::lock_guard<std::mutex> locker(m_mutex);
        // Cleared after the lamp has settled, so the first measurement follows the drive.
        m_pending = false;
    }
    if (!meter->measure())
        return false;
    Meter::IReadingPtr const reading = meter->reading();
    {
        std::lock_guard<std::mutex> locker(m_mutex);
        m_reading = reading;
    }
    // Emitted without the lock, so a directly connected receiver can call the getters.
    emit readingChanged(reading);

    auto const *tristimulus
        = dynamic_cast<Colorimeter::ITristimulusReading const *>(reading.data());
    // A reading without tristimulus values counts as a step but leaves the search where it was.
    if (!tristimulus)
        return true;
    Spectrane::Tristimulus const value
        = tristimulus->tristimulus(Spectrane::ColorMatchingFunctionType(0));
    double const cct = value.CCT();
    double const minimum = lamp->minimumTargetCurrent();
    double const maximum = lamp->maximumTargetCurrent();

    int accepted = -1;
    bool drive = false;
    QString failure;
    {
        std::lock_guard<std::mutex> locker(m_mutex);
        double const difference = cct - m_targetTemperature;
        // Written as a negated "less than" so that a NaN temperature counts as off target instead
        // of being accepted. One reading outside the tolerance resets the count, so the stable
        // readings must be consecutive.
        if (!(std::fabs(difference) < Tolerance)) {
            m_stable = 0;
            m_completed = false;
            failure = stepTowards(cct, minimum, maximum);
            drive = failure.isEmpty();
            if (!drive)
                finished = true;
        } else if (m_stable++ >= StableReadings - 1) {
            // Kept before nextLevel() raises m_level, since the signal below must name the level
            // just finished.
            accepted = m_level;
            keepLevel(*calibration, *lamp, reading, value.Y());
            drive = nextLevel(*calibration, maximum);
            if (!drive)
                finished = true;
        }
        target = m_target;
    }
    // Sent after keepLevel() has stored the current, so receivers can read the new value from the
    // calibration object.
    if (accepted >= 0)
        emit factorCompleted(accepted);
    if (!failure.isEmpty())
        emit failed(failure);
    // Driven last, so the next step measures a lamp that has already settled. After a failure or
    // the final level the current is not changed.
    if (drive)
        driveLamp(target);
    return true;
}

// Halves the step and moves the target towards the wanted temperature, taking more current to mean
// a higher one. Returns an empty string after a move and the error text on failure. The caller
// holds the mutex. Example: from target 4 and step 4, a low reading gives step 2 and target 6; a
// high one next gives step 1 and target 5.
QString LightSourceCalibrationSearch::stepTowards(double cct, double minimum, double maximum)
{
    m_step = std::max(m_step * 0.5, MinimumStep);
    bool const up = cct < m_targetTemperature;
    bool const atEdge = up ? m_target >= maximum : m_target <= minimum;
    // Being at the edge is not enough to fail: the step must also have shrunk to its minimum, so
    // several readings confirm it before the search gives up.
    if (atEdge && m_step <= MinimumStep) {
        // The level lies outside what the lamp can give.
        m_failed = true;
        m_error = tr("The lamp cannot reach %1 K: its current is at the %2 of its "
                     "range (%3 A) and the meter reads %4 K.")
                      .arg(m_targetTemperature, 0, 'f', 1)
                      .arg(up ? tr("top") : tr("bottom"))
                      .arg(m_target, 0, 'f', 3)
                      .arg(cct, 0, 'f', 1);
        return m_error;
    }
    // Targets stay within the lamp's range.
    m_target = qBound(minimum, m_target + (up ? m_step : -m_step), maximum);
    return QString();
}

// Stores the accepted current for the level. For the reference temperature it also stores current,
// luminance, monitor reading and, if the meter gives one, the spectrum. Runs with the mutex held.
void LightSourceCalibrationSearch::keepLevel(Lamp::IChromaticityCalibration &calibration,
                                             Lamp::ILamp &lamp, Meter::IReadingPtr const &reading,
                                             double luminance)
{
    calibration.setColorTemperatureAmperes(m_level, m_target);
    if (!sameTemperature(m_targetTemperature, calibration.referenceColorTemperature()))
        return;
    calibration.setReferenceTargetCurrent(m_target);
    calibration.setReferenceLuminance(luminance);
    calibration.setReferenceMonitorReading(lamp.lampReading(0));
    if (auto const *spectral = dynamic_cast<Colorimeter::ISpectralReading const *>(reading.data()))
        calibration.setReferenceSpectrum(spectral->spectrum());
}

bool LightSourceCalibrationSearch::nextLevel(Lamp::IChromaticityCalibration const &calibration,
                                             double maximum)
{
    // A partial run ends after its one level, a complete one after the last index: with 5 levels
    // that is 4. False tells step() that the run is over.
    if (m_mode != CompleteCalibration
        || m_level >= calibration.maximumColorTemperatureLevels() - 1) {
        m_completed = true;
        return false;
    }
    // The next level lies above: start halfway to the maximum.
    m_stable = 0;
    double const start = m_target;
    ++m_level;
    m_targetTemperature = calibration.colorTemperatureKelvin(m_level);
    // With a maximum of 8 A and the last level accepted at 6, the step is 1 and the new target 7.
    // The accepted current is the starting point, so the table has to rise in temperature.
    m_step = (maximum - start) * 0.5;
    m_target = start + m_step;
    return true;
}

// This getter and those below lock because a step may be writing on another thread. Two separate
// calls can still see values from different steps.
double LightSourceCalibrationSearch::targetCurrent() const
{
    std::lock_guard<std::mutex> locker(m_mutex);
    return m_target;
}

double LightSourceCalibrationSearch::step() const
{
    std::lock_guard<std::mutex> locker(m_mutex);
    return m_step;
}

double LightSourceCalibrationSearch::targetColorTemperature() const
{
    std::lock_guard<std::mutex> locker(m_mutex);
    return m_targetTemperature;
}

int LightSourceCalibrationSearch::levelIndex() const
{
    std::lock_guard<std::mutex> locker(m_mutex);
    return m_level;
}

int LightSourceCalibrationSearch::stableReadings() const
{
    std::lock_guard<std::mutex> locker(m_mutex);
    return m_stable;
}

bool LightSourceCalibrationSearch::isCompleted() const
{
    std::lock_guard<std::mutex> locker(m_mutex);
    return m_completed;
}

bool LightSourceCalibrationSearch::hasFailed() const
{
    std::lock_guard<std::mutex> locker(m_mutex);
    return m_failed;
}

QString LightSourceCalibrationSearch::errorString() const
{
    std::lock_guard<std::mutex> locker(m_mutex);
    return m_error;
}

Meter::IReadingPtr LightSourceCalibrationSearch::lastReading() const
{
    std::lock_guard<std::mutex> locker(m_mutex);
    return m_reading;
}

// Needs no lock, since the flag is atomic.
bool LightSourceCalibrationSearch::isBusy()
{
    return busyFlag;
}

} // namespace Lumentor
