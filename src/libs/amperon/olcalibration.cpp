/*
 * Calibrates a lamp's luminance units and color temperature levels against a reference, and holds
 * the process object that does so. OLCalibration takes the device link in setLamp(), creates the
 * process in onOpened() for a supported model and drops it in onClosed(). The process edits
 * working copies: initialize() fills them from the link's flash image, and calibrate() alone
 * writes them to the lamp. Set the reference color temperature before the level currents, because
 * changing it rebuilds the levels.
 */
#include "olcalibration.h"

#include "internal/ollampprivate.h"

#include <lamp/ilamp.h>
#include <spectrane/colorimetry/photometricunits.h>

#include <QtGlobal>

#include <cmath>

namespace AMPERON {

using Internal::OLLampPrivate;

namespace {

constexpr int ChromaticityKey = 1;
// Level i starts at 2000 + 200 * i kelvin, so level 0 is at 2000 and level 5 at 3000.
constexpr double FirstLevelKelvin = 2000.0;
constexpr double LevelSpacingKelvin = 200.0;

} // namespace

// OLChromaticityCalibration ------------------------------------------------

OLChromaticityCalibration::OLChromaticityCalibration(OLCalibration *holder, OLLampPrivate *link)
    : m_holder(holder)
    , m_link(link)
{ }

OLChromaticityCalibration::~OLChromaticityCalibration() = default;

bool OLChromaticityCalibration::isCalibrationSupported() const
{
    return m_holder && m_holder->isCalibrationSupported();
}

QString OLChromaticityCalibration::logFileName() const
{
    return QString();
}

bool OLChromaticityCalibration::log(QIODevice &)
{
    return false;
}

// Stays the same whatever happened; calibrate() tells a failure by returning false and leaving its
// text in errorDescription().
int OLChromaticityCalibration::errorCode()
{
    return -1;
}

QString OLChromaticityCalibration::errorDescription()
{
    return m_errorDescription;
}

// Must run before calibrate(). It zeroes the reference current, reading and luminance but keeps
// the reference color temperature, which the level rebuild at its end uses.
bool OLChromaticityCalibration::initialize()
{
    m_referenceTargetCurrent = 0.0;
    m_referenceMonitorReading = 0.0;
    m_referenceLuminance = 0.0;
    m_errorDescription.clear();
    m_names.clear();
    m_factors.clear();
    for (int i = 0; i < maximumUserCalibrations(); ++i) {
        m_names.append(m_link->userCalibrationName(i));
        m_factors.append(m_link->userCalibrationFactor(i));
    }
    // Snapshot of the units as read, against which calibrate() finds the ones that were changed
    // since.
    m_readNames = m_names;
    m_readFactors = m_factors;
    int const levels = m_link->maximumColorTemperatures();
    m_levelAmperes.clear();
    m_levelKelvin.clear();
    for (int i = 0; i < levels; ++i) {
        m_levelAmperes.append(m_link->colorTemperatureAmperes(i));
        m_levelKelvin.append(m_link->colorTemperatureKelvin(i));
    }
    rebuildLevels();
    return true;
}

// Puts each level at its nominal temperature, except that a reference strictly inside a level's
// span replaces it. With 2856, level 4 (2800 to 3000) becomes 2856 and the others keep their grid
// values; with exactly 2800 nothing moves, as level 4 is there already. Currents set earlier in
// the working copy are overwritten.
void OLChromaticityCalibration::rebuildLevels() const
{
    int const levels = m_link->maximumColorTemperatures();
    m_levelAmperes.resize(levels);
    m_levelKelvin.resize(levels);
    float const reference = float(m_referenceColorTemperature);
    for (int i = 0; i < levels; ++i) {
        float const lower = float(FirstLevelKelvin + LevelSpacingKelvin * i);
        float const kelvin = (lower < reference && reference < lower + float(LevelSpacingKelvin))
            ? reference
            : lower;
        m_levelKelvin[i] = kelvin;
        // A stored current is valid only for the temperature it was measured at, so it is kept
        // when the two match and becomes 0 otherwise. Adding 1 keeps the relative comparison
        // usable when the stored temperature is 0.
        float const stored = m_link->colorTemperatureKelvin(i);
        m_levelAmperes[i] = qFuzzyCompare(kelvin + 1.0f, stored + 1.0f)
            ? m_link->colorTemperatureAmperes(i)
            : 0.0f;
    }
}

bool OLChromaticityCalibration::calibrate()
{
    m_errorDescription.clear();
    if (!m_link->lamp()->isOpen()) {
        m_errorDescription = tr("The lamp is not open.");
        return false;
    }
    // Before initialize() the name list is empty and the indexing below would run out of range.
    // The levels alone don't prove it ran, since setting the reference temperature also sizes
    // them.
    if (m_names.size() < maximumUserCalibrations()
        || m_levelAmperes.size() < m_link->maximumColorTemperatures()) {
        m_errorDescription = tr("The calibration has not been initialized.");
        return false;
    }
    // Luminance per unit of monitor reading: 100 over a reading of 50 gives 2. A zero divisor
    // yields infinity or NaN here, which the test below refuses; so a reading left at 0 by
    // initialize() ends there.
    double const ratio = m_referenceLuminance / m_referenceMonitorReading;
    // A monitor reading of 0 would put an infinite factor into the lamp.
    if (m_referenceMonitorReading == 0.0 || !std::isfinite(ratio)) {
        m_errorDescription
            = tr("The lamp's monitor reading of the reference is %1; no luminance factor "
                 "can be derived from it.")
                  .arg(m_referenceMonitorReading);
        return false;
    }
    // Only the calibration's values go into the lamp, over what it holds
    // now: another program may have written it since it was read.
    if (!m_link->readFlashAfresh()) {
        m_errorDescription = tr("The lamp's memory could not be read before writing.");
        return false;
    }
    // Slots 0 and 1 are replaced whatever the setters put there; both carry the same ratio, the
    // first converted to foot-lamberts.
    m_names[0] = QStringLiteral("fL1");
    m_factors[0] = float(Spectrane::footLambertsPerCandelaPerSquareMetre * ratio);
    m_names[1] = QStringLiteral("cd/m1");
    m_factors[1] = float(ratio);
    // The two luminance units are the calibration's; another unit only
    // when it was set for it.
    for (int i = 0; i < maximumUserCalibrations(); ++i) {
        // An unchanged unit is skipped so that the value just read afresh from the lamp survives,
        // even if it differs from the one initialize() saw.
        if (i >= 2 && m_names.at(i) == m_readNames.value(i)
            && m_factors.at(i) == m_readFactors.value(i))
            continue;
        m_link->setUserCalibrationName(i, m_names.at(i));
        m_link->setUserCalibrationFactor(i, m_factors.at(i));
    }
    // Levels are written without such a comparison, so one that was not measured goes in with 0
    // amperes.
    for (int level = 0; level < m_link->maximumColorTemperatures(); ++level) {
        m_link->setColorTemperatureAmperes(level, m_levelAmperes.at(level));
        m_link->setColorTemperatureKelvin(level, m_levelKelvin.at(level));
    }
    if (!m_link->writeFlash()) {
        m_errorDescription = tr("Writing the calibration into the lamp failed.");
        return false;
    }
    // Sent last, so a failed write leaves the lamp's target current as it was.
    m_link->setLampTarget(m_referenceTargetCurrent);
    return true;
}

double OLChromaticityCalibration::defaultReferenceColorTemperature() const
{
    return 2856.0;
}

double OLChromaticityCalibration::referenceColorTemperature() const
{
    return m_referenceColorTemperature;
}

double OLChromaticityCalibration::minimumReferenceColorTemperature()
{
    return FirstLevelKelvin;
}

// Exclusive bound: 2000 + 6 * 200 = 3200, the end of the span of level 5.
double OLChromaticityCalibration::maximumReferenceColorTemperature()
{
    return FirstLevelKelvin + 6 * LevelSpacingKelvin;
}

bool OLChromaticityCalibration::setReferenceColorTemperature(double kelvin) const
{
    // Only a temperature that one of the six levels can take is useful as
    // the reference: above the last level's span no level would be measured
    // at it.
    if (!(kelvin >= minimumReferenceColorTemperature()
          && kelvin < maximumReferenceColorTemperature()))
        return false;
    m_referenceColorTemperature = kelvin;
    // Discards level currents already entered, unless the flash image holds them for the same
    // temperature.
    rebuildLevels();
    return true;
}

double OLChromaticityCalibration::referenceTargetCurrent() const
{
    return m_referenceTargetCurrent;
}

void OLChromaticityCalibration::setReferenceTargetCurrent(double amperes) const
{
    m_referenceTargetCurrent = amperes;
}

double OLChromaticityCalibration::referenceLuminance() const
{
    return m_referenceLuminance;
}

void OLChromaticityCalibration::setReferenceLuminance(double luminance) const
{
    m_referenceLuminance = luminance;
}

QSharedPointer<Spectrane::Spectrum> OLChromaticityCalibration::referenceSpectrum() const
{
    return {};
}

void OLChromaticityCalibration::setReferenceSpectrum(
    QSharedPointer<Spectrane::Spectrum> const &) const
{ }

double OLChromaticityCalibration::referenceMonitorReading() const
{
    return m_referenceMonitorReading;
}

void OLChromaticityCalibration::setReferenceMonitorReading(double reading) const
{
    m_referenceMonitorReading = reading;
}

int OLChromaticityCalibration::maximumUserCalibrations() const
{
    return 4;
}

QString OLChromaticityCalibration::userCalibrationName(int index) const
{
    return m_names.value(index);
}

// Ignored for an index out of range, which before initialize() is every index.
void OLChromaticityCalibration::setUserCalibrationName(int index, QString const &name)
{
    if (index >= 0 && index < m_names.size())
        m_names[index] = name;
}

double OLChromaticityCalibration::userCalibrationFactor(int index) const
{
    return double(m_link->userCalibrationFactor(index));
}

void OLChromaticityCalibration::setUserCalibrationFactor(int index, double factor)
{
    if (index >= 0 && index < m_factors.size())
        m_factors[index] = float(factor);
}

int OLChromaticityCalibration::maximumColorTemperatureLevels() const
{
    return m_link->maximumColorTemperatures();
}

double OLChromaticityCalibration::colorTemperatureAmperes(int level) const
{
    return double(m_levelAmperes.value(level));
}

void OLChromaticityCalibration::setColorTemperatureAmperes(int level, double amperes)
{
    if (level >= 0 && level < m_levelAmperes.size())
        m_levelAmperes[level] = float(amperes);
}

double OLChromaticityCalibration::colorTemperatureKelvin(int level) const
{
    return double(m_levelKelvin.value(level));
}

void OLChromaticityCalibration::setColorTemperatureKelvin(int level, double kelvin)
{
    if (level >= 0 && level < m_levelKelvin.size())
        m_levelKelvin[level] = float(kelvin);
}

// OLCalibration ------------------------------------------------------------

OLCalibration::OLCalibration() = default;

OLCalibration::~OLCalibration() = default;

bool OLCalibration::isCalibrationSupported() const
{
    return false;
}

QList<QSharedPointer<Lamp::ICalibrationProcess>> OLCalibration::calibrationProcessList() const
{
    return m_processes.values();
}

QSharedPointer<Lamp::ICalibrationProcess> OLCalibration::calibrationProcess(int key) const
{
    return m_processes[key];
}

// Shares ownership with the stored process; null without a link or when no process was created.
QSharedPointer<Lamp::IChromaticityCalibration> OLCalibration::chromaticityCalibration()
{
    if (!m_link)
        return {};
    return qSharedPointerObjectCast<Lamp::IChromaticityCalibration>(m_processes[ChromaticityKey]);
}

// Clears first, so reopening with an unsupported model leaves no process behind. The new process
// still needs its initialize().
void OLCalibration::onOpened()
{
    m_processes.clear();
    if (!m_link)
        return;
    Lamp::ILamp *lamp = m_link->lamp();
    if (lamp->isOpen() && supportedModels().contains(lamp->model())) {
        m_processes.insert(
            ChromaticityKey,
            QSharedPointer<Lamp::ICalibrationProcess>(new OLChromaticityCalibration(this, m_link)));
    }
}

void OLCalibration::onClosed()
{
    m_processes.clear();
}

void OLCalibration::setLamp(OLLampPrivate *link)
{
    // Existing processes point to the old link; the new one gets its process at the next
    // onOpened().
    if (m_link)
        m_processes.clear();
    m_link = link;
}

QList<QByteArray> OLCalibration::supportedModels()
{
    return { QByteArrayLiteral("OL-400C"), QByteArrayLiteral("OL-400CS") };
}

} // namespace AMPERON
