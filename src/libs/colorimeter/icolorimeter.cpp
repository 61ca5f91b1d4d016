/*
 * Supplies the neutral answers of the colorimeter interface, so a driver overrides just the
 * features its instrument has. Queries return a fixed value: mostly zero for a count, -1 for a
 * current index, an empty string, list or shared pointer, a null raw pointer, or a mode's No...
 * enumerator. Setters have empty bodies, so a value written here is dropped and the matching
 * getter keeps its answer. The constructors pick the private object handed to Meter::IMeter.
 * accessoryNames() is the one query with logic: it builds its text from other virtual calls and
 * therefore follows a driver's overrides.
 */
#include "icolorimeter.h"
#include "icolorimeterprivate.h"

namespace Colorimeter {

namespace Internal {

// When reached from the initialiser list of IColorimeter, owner is not constructed yet. Code added
// here may store the pointer but must not call the meter through it.
IColorimeterPrivate::IColorimeterPrivate(IColorimeter *owner)
    : Meter::IMeterPrivate(owner)
{ }

IColorimeterPrivate::~IColorimeterPrivate() = default;

} // namespace Internal

// Delegates with a null private part, which makes the constructor below create a plain
// IColorimeterPrivate. Both ways of building a meter thus share one initialiser.
IColorimeter::IColorimeter()
    : IColorimeter(nullptr)
{ }

// A subclass with its own private class passes it as d and it is forwarded unchanged; null gets a
// default one. Either way the object given to Meter::IMeter is an IColorimeterPrivate or derives
// from it, so a driver's private class has to inherit from that type.
IColorimeter::IColorimeter(Internal::IColorimeterPrivate *d)
    : Meter::IMeter(d ? d : new Internal::IColorimeterPrivate(this))
{ }

IColorimeter::~IColorimeter() = default;

Meter::IMeter::ModelList IColorimeter::availableModels() const
{
    return {};
}
// A null shared pointer means that the meter has no archive, so callers test it before use.
// upgrade() follows the same rule.
QSharedPointer<Meter::IMeterArchive> IColorimeter::archive()
{
    return {};
}
QSharedPointer<Meter::IMeterUpgrade> IColorimeter::upgrade()
{
    return {};
}
// Null stands for a meter without a configuration object, and callers have to test for it.
// setup(), correction() and systemConfiguration() answer the same way.
IColorimeterConfiguration *IColorimeter::configuration() const
{
    return nullptr;
}
IColorimeterSetup *IColorimeter::setup()
{
    return nullptr;
}
IColorimeterCorrection *IColorimeter::correction()
{
    return nullptr;
}

// One and not zero: a meter whose aperture cannot be changed still has one, with index 0. A loop
// from 0 to apertureCount() - 1 runs once and reads an empty name until a driver overrides
// apertureName().
short IColorimeter::apertureCount() const
{
    return 1;
}
QString IColorimeter::apertureName(short) const
{
    return QString();
}
// Index 0 and not -1, because it must lie inside the count of 1 that apertureCount() gives. A
// driver that changes the count has to keep the two in step.
short IColorimeter::currentAperture() const
{
    return 0;
}
// The index is neither checked nor kept: after setAperture(3), currentAperture() still returns 0.
void IColorimeter::setAperture(short) { }
// False tells the caller that nothing was positioned. homeAperture() and the position and home
// calls of the ND filter, the filter and the bandwidth use the same answer.
bool IColorimeter::positionAperture()
{
    return false;
}
bool IColorimeter::homeAperture()
{
    return false;
}

// Nothing adds the primary and add-on counts up into this one. A driver that overrides those must
// override this too if the total is to agree.
short IColorimeter::accessoryCount() const
{
    return 0;
}
AccessoryType IColorimeter::accessoryType(short) const
{
    return NoAccessoryType;
}
Spectrane::RadiometricType IColorimeter::accessoryRadiometricMode(short) const
{
    return Spectrane::RadiometricTypeUnspecified;
}
// -1 marks an unspecified type, where the radiometric counterpart has a named enumerator. Test for
// it before using the result as an index.
Spectrane::PhotometricType IColorimeter::accessoryPhotometricMode(short) const
{
    return -1;
}
QString IColorimeter::accessoryName(short) const
{
    return QString();
}

// Works for a driver without being overridden, provided that the driver overrides the count and
// the name of each kind. With primary names "A" and "B" and one add-on "C" the result is "A, B,
// C". With the counts below, both loops are skipped and the text is empty.
QString IColorimeter::accessoryNames() const
{
    QStringList names;
    // The count is a virtual call made before every pass: with 2 primary accessories it is asked
    // three times, for i = 0, 1 and 2. An override that queries the instrument does so each time.
    // A count of zero or less skips the loop.
    for (short i = 0; i < primaryAccessoryCount(); ++i)
        names << primaryAccessoryName(i);
    // Add-ons come second, which fixes the order of the text. They are fetched one index at a time
    // and not through addonAccessoryNames(), so overriding just that list changes nothing here.
    for (short j = 0; j < addonAccessoryCount(); ++j)
        names << addonAccessoryName(j);
    // The separator goes between entries only, so a single name stays as it is. An empty name is
    // not dropped: "A" followed by an empty entry gives "A, ".
    return names.join(QStringLiteral(", "));
}

// Bounds the first loop of accessoryNames(), so a driver that raises it must answer
// primaryAccessoryName() for each index from 0 to count - 1.
short IColorimeter::primaryAccessoryCount() const
{
    return 0;
}
QString IColorimeter::primaryAccessoryName(short) const
{
    return QString();
}
// -1 lies outside the valid indices and means that none is selected. Callers check for it before
// they ask for a name or a type by index.
short IColorimeter::currentPrimaryAccessory() const
{
    return -1;
}
void IColorimeter::setPrimaryAccessory(short) { }
Spectrane::RadiometricType IColorimeter::primaryAccessoryRadiometricType(short) const
{
    return Spectrane::RadiometricTypeUnspecified;
}
Spectrane::PhotometricType IColorimeter::primaryAccessoryColorimetericType(short) const
{
    return -1;
}

short IColorimeter::maximumAddonAccessories() const
{
    return 0;
}
short IColorimeter::addonAccessoryCount() const
{
    return 0;
}
QString IColorimeter::addonAccessoryName(short) const
{
    return QString();
}
// Not derived from addonAccessoryName(): a driver that overrides the single name has to fill this
// list as well.
QStringList IColorimeter::addonAccessoryNames() const
{
    return {};
}
short IColorimeter::addonAccessory(short) const
{
    return -1;
}
void IColorimeter::setAddonAccessory(short, short) { }
void IColorimeter::setSelectedAddonAccessories(QStringList const &) { }
QStringList IColorimeter::selectedAddonAccessoryNames() const
{
    return {};
}
Spectrane::RadiometricType IColorimeter::addonAccessoryRadiometricType(short) const
{
    return Spectrane::RadiometricTypeUnspecified;
}
Spectrane::PhotometricType IColorimeter::addonAccessoryColorimetericType(short) const
{
    return -1;
}
void IColorimeter::setAddonAccessoryEnabled(short, bool) { }
// False even after setAddonAccessoryEnabled(index, true), since that setter keeps nothing.
bool IColorimeter::isAddonAccessoryEnabled(short) const
{
    return false;
}
void IColorimeter::clearAddonAccessories() { }

ColorimeterMode IColorimeter::colorimeterMode() const
{
    return NoColorimeterMode;
}
void IColorimeter::setColorimeterMode(ColorimeterMode) { }

// The sensor is ignored, so a meter without overrides reports no ranges for its secondary sensors
// either.
short IColorimeter::rangeCount(SensorId) const
{
    return 0;
}
QString IColorimeter::rangeName(short, SensorId) const
{
    return QString();
}
short IColorimeter::currentRange(SensorId) const
{
    return -1;
}
void IColorimeter::setRange(short, SensorId) { }
RangeMode IColorimeter::rangeMode(SensorId) const
{
    return NoRangeMode;
}
void IColorimeter::setRangeMode(RangeMode, SensorId) { }
bool IColorimeter::supportsMaximumRangeExposure(SensorId) const
{
    return false;
}
// Agrees with a rangeCount() of 0: there is no highest index, and 0 would name a range that does
// not exist.
short IColorimeter::maximumRangeIndex(SensorId) const
{
    return -1;
}
// Not a limit to apply. supportsMaximumRangeExposure() returns false, and callers ask it before
// they use this value.
double IColorimeter::maximumRangeExposureLimit(SensorId) const
{
    return 0.0;
}
void IColorimeter::setMaximumRangeExposureLimit(double, SensorId) { }

short IColorimeter::speedCount() const
{
    return 0;
}
QString IColorimeter::speedName(short) const
{
    return QString();
}
short IColorimeter::currentSpeed() const
{
    return -1;
}
void IColorimeter::setSpeed(short) { }

short IColorimeter::NDFilterCount() const
{
    return 0;
}
QString IColorimeter::NDFilterName(short) const
{
    return QString();
}
short IColorimeter::selectedNDFilter() const
{
    return -1;
}
void IColorimeter::setSelectedNDFilter(short) { }
bool IColorimeter::positionNDFilter()
{
    return false;
}
bool IColorimeter::homeNDFilter()
{
    return false;
}
// The return type can stay unqualified because it stands before IColorimeter:: and is looked up in
// the namespace, where NDFilterMode is the type.
NDFilterMode IColorimeter::NDFilterMode() const
{
    return NoNDFilterMode;
}
// Parameters are looked up in the class first, where NDFilterMode is the member function. The
// namespace prefix is needed to reach the type.
void IColorimeter::setNDFilterMode(Colorimeter::NDFilterMode) { }

bool IColorimeter::supportsTristimulus() const
{
    return false;
}
short IColorimeter::filterCount() const
{
    return 0;
}
QString IColorimeter::filterName(short) const
{
    return QString();
}
short IColorimeter::selectedFilter() const
{
    return -1;
}
void IColorimeter::setSelectedFilter(short) { }
bool IColorimeter::positionFilter()
{
    return false;
}
bool IColorimeter::homeFilter()
{
    return false;
}
FilterMode IColorimeter::filterMode()
{
    return NoFilterMode;
}
void IColorimeter::setFilterMode(FilterMode) { }

short IColorimeter::electronicFilterCount()
{
    return 0;
}
QString IColorimeter::electronicFilterName(short) const
{
    return QString();
}
short IColorimeter::selectedElectronicFilter()
{
    return -1;
}
void IColorimeter::setSelectedElectronicFilter(short) { }

ViewShutterMode IColorimeter::viewShutterMode() const
{
    return NoViewShutterMode;
}
void IColorimeter::setViewShutterMode(ViewShutterMode) { }
MeasureShutterMode IColorimeter::measureShutterMode() const
{
    return NoMeasureShutterMode;
}
void IColorimeter::setMeasureShutterMode(MeasureShutterMode) { }

SyncMode IColorimeter::syncMode() const
{
    return NoSync;
}
void IColorimeter::setSyncMode(SyncMode) { }
double IColorimeter::syncFrequency() const
{
    return 0.0;
}
void IColorimeter::setSyncFrequency(double) { }
// Both limits are 0.0, so a range check against them accepts only 0.0, the value that
// syncFrequency() returns.
double IColorimeter::minimumSyncFrequency() const
{
    return 0.0;
}
double IColorimeter::maximumSyncFrequency() const
{
    return 0.0;
}
bool IColorimeter::supportsAutoSync() const
{
    return true;
}

// One reading is the neutral case, so the value and both of its limits are 1. A control bounded by
// 1 and 1 has nothing to change, and a division by the average stays defined, which 0 would not
// allow.
short IColorimeter::average() const
{
    return 1;
}
void IColorimeter::setAverage(short) { }
short IColorimeter::minimumAverage() const
{
    return 1;
}
short IColorimeter::maximumAverage() const
{
    return 1;
}

// The per-filter and the per-sensor forms do not call each other. A driver that supports both has
// to override both.
double IColorimeter::exposure(FilterType, SensorId) const
{
    return 0.0;
}
void IColorimeter::setExposure(FilterType, double, SensorId) { }
double IColorimeter::exposure(SensorId) const
{
    return 0.0;
}
void IColorimeter::setExposure(double, SensorId) { }
double IColorimeter::minimumExposure(SensorId) const
{
    return 0.0;
}
double IColorimeter::maximumExposure(SensorId) const
{
    return 0.0;
}
bool IColorimeter::supportsMaximumAdaptiveExposure() const
{
    return false;
}
// supportsMaximumAdaptiveExposure() is false, so this 0.0 says nothing about a real limit.
double IColorimeter::maximumAdaptiveExposure(SensorId) const
{
    return 0.0;
}
void IColorimeter::setMaximumAdaptiveExposure(double, SensorId) { }
ExposureMode IColorimeter::exposureMode(SensorId) const
{
    return NoExposureMode;
}
void IColorimeter::setExposureMode(ExposureMode, SensorId) { }

short IColorimeter::energyMode() const
{
    return -1;
}
void IColorimeter::setEnergyMode(short) { }
TriggerMode IColorimeter::triggerMode() const
{
    return NoTriggerMode;
}
void IColorimeter::setTriggerMode(TriggerMode) { }
SensitivityMode IColorimeter::sensitivityMode() const
{
    return NoSensitivityMode;
}
void IColorimeter::setSensitivityMode(SensitivityMode) { }
short IColorimeter::smartDark() const
{
    return -1;
}
void IColorimeter::setSmartDark(short) { }
short IColorimeter::analogOutput() const
{
    return -1;
}
void IColorimeter::setAnalogOutput(short) { }
double IColorimeter::temperature(short) const
{
    return 0.0;
}
void IColorimeter::setTemperature(short, double) { }
SensorHeaterMode IColorimeter::sensorHeaterMode() const
{
    return NoSensorHeaterMode;
}
void IColorimeter::setSensorHeaterMode(SensorHeaterMode) { }
bool IColorimeter::sensorHeaterEnabled() const
{
    return false;
}

bool IColorimeter::meterEmulationEnabled() const
{
    return false;
}
MeterEmulation IColorimeter::meterEmulation() const
{
    return NoMeterEmulation;
}
void IColorimeter::setMeterEmulation(MeterEmulation) { }
QString IColorimeter::meterEmulationDescription(MeterEmulation) const
{
    return QString();
}

short IColorimeter::remoteHeadCount() const
{
    return 0;
}
short IColorimeter::remoteHeadModel(short)
{
    return -1;
}
QByteArray IColorimeter::remoteHeadSerialNumber(short) const
{
    return QByteArray();
}
QString IColorimeter::remoteHeadModelName(short) const
{
    return QString();
}
short IColorimeter::currentRemoteHead()
{
    return -1;
}
void IColorimeter::setRemoteHead(short) { }

short IColorimeter::bandwidthCount() const
{
    return 0;
}
QString IColorimeter::bandwidthName(short) const
{
    return QString();
}
short IColorimeter::currentBandwidth() const
{
    return -1;
}
void IColorimeter::setBandwidth(short) { }
bool IColorimeter::positionBandwidth()
{
    return false;
}
bool IColorimeter::homeBandwidth()
{
    return false;
}

QStringList IColorimeter::drives() const
{
    return {};
}
QStringList IColorimeter::measurementFiles(QString const &) const
{
    return {};
}
QStringList IColorimeter::measurements(QString const &) const
{
    return {};
}
// Matches the empty list of measurements() for whatever file is named. A driver that overrides one
// has to keep the other in step, because neither is computed from the other.
short IColorimeter::measurementCount(QString const &) const
{
    return 0;
}

short IColorimeter::setupMode() const
{
    return -1;
}
void IColorimeter::setSetupMode(short) { }

TemporalMode IColorimeter::temporalMode() const
{
    return NoTemporalMode;
}
void IColorimeter::setTemporalMode(TemporalMode) { }
double IColorimeter::temporalSamplingRate() const
{
    return 0.0;
}
void IColorimeter::setTemporalSamplingRate(double) { }
double IColorimeter::minimumTemporalSamplingRate() const
{
    return 0.0;
}
double IColorimeter::maximumTemporalSamplingRate() const
{
    return 0.0;
}
short IColorimeter::temporalSampleCount() const
{
    return 0;
}
void IColorimeter::setTemporalSampleCount(short) { }
short IColorimeter::minimumTemporalSampleCount() const
{
    return 0;
}
short IColorimeter::maximumTemporalSampleCount() const
{
    return 0;
}
TemporalFilterMode IColorimeter::temporalFilterMode() const
{
    return NoTemporalFilterMode;
}
void IColorimeter::setTemporalFilterMode(TemporalFilterMode) { }
double IColorimeter::maximumFlickerSearchFrequency() const
{
    return 0.0;
}
void IColorimeter::setMaximumFlickerSearchFrequency(double) { }

bool IColorimeter::supportsUserCorrection() const
{
    return false;
}
UserCorrectionMode IColorimeter::userCorrectionMode() const
{
    return NoUserCorrection;
}
void IColorimeter::setUserCorrectionMode(UserCorrectionMode) { }

unsigned short IColorimeter::supportedMatrixVersion() const
{
    return 0;
}
QList<QSharedPointer<Spectrane::RMatrix>> IColorimeter::matrixCorrections(short) const
{
    return {};
}
// The list is dropped, so matrixCorrections() stays empty and matrixCorrectionCount() stays 0
// afterwards.
void IColorimeter::setMatrixCorrections(short, QList<QSharedPointer<Spectrane::RMatrix>> const &) {
}
short IColorimeter::matrixCorrectionCount(short) const
{
    return 0;
}
QSharedPointer<Spectrane::RMatrix> IColorimeter::matrixCorrection(short, short) const
{
    return {};
}
void IColorimeter::setMatrixCorrection(short, short, Spectrane::RMatrix const &) { }
// -1 means that no matrix is selected for the accessory. It is not an index to pass on to
// matrixCorrection().
short IColorimeter::currentMatrixCorrection(short) const
{
    return -1;
}
void IColorimeter::setMatrixCorrection(short, short) const { }
short IColorimeter::maximumMatrixCorrectionCount() const
{
    return 0;
}
short IColorimeter::maximumMatrixNameLength() const
{
    return 25;
}

short IColorimeter::matchCorrectionCount(short) const
{
    return 0;
}
short IColorimeter::currentMatchCorrection(short) const
{
    return -1;
}
void IColorimeter::setMatchCorrection(short, short) const { }
short IColorimeter::maximumMatchCorrectionCount() const
{
    return 0;
}
QList<QSharedPointer<Spectrane::MatchCorrection>> IColorimeter::matchCorrections(short) const
{
    return {};
}
void IColorimeter::setMatchCorrections(short,
                                       QList<QSharedPointer<Spectrane::MatchCorrection>> const &)
{ }
QSharedPointer<Spectrane::MatchCorrection> IColorimeter::matchCorrection(short, short) const
{
    return {};
}
void IColorimeter::setMatchCorrection(short, short, Spectrane::MatchCorrection const &) { }

QList<QSharedPointer<Spectrane::SpectralMatchCorrection>>
IColorimeter::spectralMatchCorrections(short) const
{
    return {};
}
void IColorimeter::setSpectralMatchCorrections(
    short, QList<QSharedPointer<Spectrane::SpectralMatchCorrection>> const &)
{ }
QSharedPointer<Spectrane::SpectralMatchCorrection>
IColorimeter::spectralMatchCorrection(short, short) const
{
    return {};
}
void IColorimeter::setSpectralMatchCorrection(short, short,
                                              Spectrane::SpectralMatchCorrection const &)
{ }

// A factor of 1.0 leaves a value as it is when multiplied: 120.0 stays 120.0, where a default of
// 0.0 would turn it into zero.
float IColorimeter::overallFactor() const
{
    return 1.0f;
}
void IColorimeter::setOverallFactor(float) { }

// Empty for whatever is asked, which is the reply defined for a front that keeps no such images.
// An editor therefore has to accept an empty list as a normal answer.
QList<QByteArray> IColorimeter::readAfresh(Edited, short)
{
    return {};
}
// No write is carried out here, so none can be refused. A driver that refuses writes after
// readAfresh() must override this too, or the editor cannot learn which image changed.
QString IColorimeter::changedImage() const
{
    return QString();
}

bool IColorimeter::supportsUserColorMatchingFunctions() const
{
    return false;
}
// The result is a default-constructed object and not a pointer, so there is no null to test for.
Spectrane::ColorMatchingFunction
IColorimeter::colorMatchingFunction(ColorMatchingFunctionTableType) const
{
    return Spectrane::ColorMatchingFunction();
}
QString IColorimeter::colorMatchingFunctionName(ColorMatchingFunctionTableType) const
{
    return QString();
}
short IColorimeter::maximumUserColorMatchingFunctions() const
{
    return 0;
}
QString IColorimeter::userColorMatchingFunctionName(short) const
{
    return QString();
}
Spectrane::ColorMatchingFunction IColorimeter::userColorMatchingFunction(short) const
{
    return Spectrane::ColorMatchingFunction();
}
void IColorimeter::setUserColorMatchingFunctionName(short, QString const &) { }
void IColorimeter::setUserColorMatchingFunction(short, Spectrane::ColorMatchingFunction const &) { }
QList<Spectrane::ColorMatchingFunction> IColorimeter::userColorMatchingFunctions() const
{
    return {};
}

short IColorimeter::referenceCIEDataCount() const
{
    return 0;
}
QSharedPointer<ICIEData> IColorimeter::referenceCIEData(short) const
{
    return {};
}
// The pointer arrives by value and its copy is released on return, so this call does not keep the
// data alive.
void IColorimeter::setReferenceCIEData(short, QSharedPointer<ICIEData>) { }

QSharedPointer<IWavelengthCorrection> IColorimeter::wavelengthCorrection(short)
{
    return {};
}
IColorimeterSystemConfiguration *IColorimeter::systemConfiguration()
{
    return nullptr;
}
// False reports that nothing was saved, in line with systemConfiguration() returning null.
bool IColorimeter::saveSystemConfiguration()
{
    return false;
}

} // namespace Colorimeter
