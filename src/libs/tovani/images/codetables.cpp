/*
 * Translates meter codes to interface enumeration values and back through constant lookup tables,
 * two for each enumeration: one keyed by code, its name ending in To, and one keyed by value, its
 * name ending in From. A converter looks its argument up in its table and casts the answer to the
 * return type. In an entry the first number is the key and the second the answer; the last
 * argument of the table builder is the fallback for keys not listed. The tables of a pair are
 * written separately and are not always inverses, so a change to one needs a look at the other.
 */
#include "codetables.h"

#include "internal/codetable.h"

namespace Tovani {

namespace {

using Internal::CodeEntry;
using Internal::CodeTable;

// Code 0 becomes 100, 1 becomes 101 and 2 becomes 102. Any other code becomes -1, which is none of
// the listed answers, so a caller can tell an unknown code from a known one.
CodeEntry const colorimeterTypeToEntries[] = { { 0, 100 }, { 1, 101 }, { 2, 102 } };
CodeTable const colorimeterTypeTo = Internal::codeTable(colorimeterTypeToEntries, -1);
// Value 100 has no entry because the fallback 0 is already its code. The value -1 takes the same
// path, so an unknown code 7 reads as -1 and is written back as 0.
CodeEntry const colorimeterTypeFromEntries[] = { { 101, 1 }, { 102, 2 } };
CodeTable const colorimeterTypeFrom = Internal::codeTable(colorimeterTypeFromEntries, 0);
CodeEntry const photometricTypeToEntries[] = { { 0, 0 }, { 1, 1 }, { 2, 2 }, { 3, 3 } };
CodeTable const photometricTypeTo = Internal::codeTable(photometricTypeToEntries, -1);
// Here unlisted values go to 4, a code the table above does not list: -1 is written as 4, and 4
// reads back as -1. The radiometric pair below works the same way.
CodeEntry const photometricTypeFromEntries[] = { { 0, 0 }, { 1, 1 }, { 2, 2 }, { 3, 3 } };
CodeTable const photometricTypeFrom = Internal::codeTable(photometricTypeFromEntries, 4);
CodeEntry const radiometricTypeToEntries[] = { { 0, 0 }, { 1, 1 }, { 2, 2 }, { 3, 3 } };
CodeTable const radiometricTypeTo = Internal::codeTable(radiometricTypeToEntries, -1);
CodeEntry const radiometricTypeFromEntries[] = { { 0, 0 }, { 1, 1 }, { 2, 2 }, { 3, 3 } };
CodeTable const radiometricTypeFrom = Internal::codeTable(radiometricTypeFromEntries, 4);
// With one listed code and the fallback 0 in both directions, anything other than 1 becomes 0, so
// an unknown code cannot be told from code 0.
CodeEntry const accessoryTypeToEntries[] = { { 1, 1 } };
CodeTable const accessoryTypeTo = Internal::codeTable(accessoryTypeToEntries, 0);
CodeEntry const accessoryTypeFromEntries[] = { { 1, 1 } };
CodeTable const accessoryTypeFrom = Internal::codeTable(accessoryTypeFromEntries, 0);
CodeEntry const colorimeterModeToEntries[] = { { 0, 0 }, { 1, 1 }, { 2, 2 } };
CodeTable const colorimeterModeTo = Internal::codeTable(colorimeterModeToEntries, -1);
// Value 0 is left to the fallback, which the value -1 shares. The range, ND filter, exposure,
// sensitivity, energy, trigger and sensor heater tables below follow the same pattern.
CodeEntry const colorimeterModeFromEntries[] = { { 1, 1 }, { 2, 2 } };
CodeTable const colorimeterModeFrom = Internal::codeTable(colorimeterModeFromEntries, 0);
// Codes 0 to 3 all collapse into value 0, so which of them the image held is lost on reading.
CodeEntry const sensorModeToEntries[] = { { 0, 0 }, { 1, 0 }, { 2, 0 }, { 3, 0 } };
CodeTable const sensorModeTo = Internal::codeTable(sensorModeToEntries, -1);
// Value 0 is written as code 0, whichever of the four codes it was read from; every other value is
// written as 1.
CodeEntry const sensorModeFromEntries[] = { { 0, 0 } };
CodeTable const sensorModeFrom = Internal::codeTable(sensorModeFromEntries, 1);
CodeEntry const sensorIdToEntries[] = { { 1, 1 }, { 2, 2 } };
CodeTable const sensorIdTo = Internal::codeTable(sensorIdToEntries, 0);
CodeEntry const sensorIdFromEntries[] = { { 1, 1 }, { 2, 2 } };
CodeTable const sensorIdFrom = Internal::codeTable(sensorIdFromEntries, 0);
// Codes run one above values: 2 reads as 1 and 3 as 2. Code 1 needs no entry because the fallback
// 0 is its value, and so a code such as 9 also reads as 0.
CodeEntry const sensorTypeToEntries[] = { { 2, 1 }, { 3, 2 } };
CodeTable const sensorTypeTo = Internal::codeTable(sensorTypeToEntries, 0);
// Value 2 has no entry: it reaches code 3 through the fallback, as does any value outside 0 to 2.
CodeEntry const sensorTypeFromEntries[] = { { 0, 1 }, { 1, 2 } };
CodeTable const sensorTypeFrom = Internal::codeTable(sensorTypeFromEntries, 3);
CodeEntry const rangeModeToEntries[] = { { 0, 0 }, { 1, 1 } };
CodeTable const rangeModeTo = Internal::codeTable(rangeModeToEntries, -1);
CodeEntry const rangeModeFromEntries[] = { { 1, 1 } };
CodeTable const rangeModeFrom = Internal::codeTable(rangeModeFromEntries, 0);
CodeEntry const nDFilterModeToEntries[] = { { 0, 0 }, { 1, 1 } };
CodeTable const nDFilterModeTo = Internal::codeTable(nDFilterModeToEntries, -1);
CodeEntry const nDFilterModeFromEntries[] = { { 1, 1 } };
CodeTable const nDFilterModeFrom = Internal::codeTable(nDFilterModeFromEntries, 0);
// Codes start at 1 and values at 0, so code 5 reads as 4, while code 0 is not listed and reads as
// -1.
CodeEntry const syncModeToEntries[] = { { 1, 0 }, { 2, 1 }, { 3, 2 }, { 4, 3 }, { 5, 4 } };
CodeTable const syncModeTo = Internal::codeTable(syncModeToEntries, -1);
// The fallback 0 is a code that the reading table leaves out, so the value -1 is written as 0 and
// reads as -1 again.
CodeEntry const syncModeFromEntries[] = { { 0, 1 }, { 1, 2 }, { 2, 3 }, { 3, 4 }, { 4, 5 } };
CodeTable const syncModeFrom = Internal::codeTable(syncModeFromEntries, 0);
// Two states only: 0 stays 0 and everything else becomes 1, in both directions, for this pair and
// the measure shutter pair. A code of 5 therefore reads as 1 and is written back as 1.
CodeEntry const viewShutterModeToEntries[] = { { 0, 0 } };
CodeTable const viewShutterModeTo = Internal::codeTable(viewShutterModeToEntries, 1);
CodeEntry const viewShutterModeFromEntries[] = { { 0, 0 } };
CodeTable const viewShutterModeFrom = Internal::codeTable(viewShutterModeFromEntries, 1);
CodeEntry const measureShutterModeToEntries[] = { { 0, 0 } };
CodeTable const measureShutterModeTo = Internal::codeTable(measureShutterModeToEntries, 1);
CodeEntry const measureShutterModeFromEntries[] = { { 0, 0 } };
CodeTable const measureShutterModeFrom = Internal::codeTable(measureShutterModeFromEntries, 1);
CodeEntry const exposureModeToEntries[] = { { 0, 0 }, { 1, 1 }, { 2, 2 }, { 3, 3 } };
CodeTable const exposureModeTo = Internal::codeTable(exposureModeToEntries, -1);
CodeEntry const exposureModeFromEntries[] = { { 1, 1 }, { 2, 2 }, { 3, 3 } };
CodeTable const exposureModeFrom = Internal::codeTable(exposureModeFromEntries, 0);
CodeEntry const sensitivityModeToEntries[] = { { 0, 0 }, { 1, 1 } };
CodeTable const sensitivityModeTo = Internal::codeTable(sensitivityModeToEntries, -1);
CodeEntry const sensitivityModeFromEntries[] = { { 1, 1 } };
CodeTable const sensitivityModeFrom = Internal::codeTable(sensitivityModeFromEntries, 0);
CodeEntry const energyModeToEntries[] = { { 0, 0 }, { 1, 1 } };
CodeTable const energyModeTo = Internal::codeTable(energyModeToEntries, -1);
CodeEntry const energyModeFromEntries[] = { { 1, 1 } };
CodeTable const energyModeFrom = Internal::codeTable(energyModeFromEntries, 0);
CodeEntry const triggerModeToEntries[] = { { 0, 0 }, { 1, 1 } };
CodeTable const triggerModeTo = Internal::codeTable(triggerModeToEntries, -1);
CodeEntry const triggerModeFromEntries[] = { { 1, 1 } };
CodeTable const triggerModeFrom = Internal::codeTable(triggerModeFromEntries, 0);
// No code is listed here: reading gives -1 whatever the image holds, and writing gives 0 whatever
// the value is. The analog output and average pairs do the same. A code 3 that is read and written
// back thus turns into 0.
CodeTable const smartDarkModeTo = Internal::emptyCodeTable(-1);
CodeTable const smartDarkModeFrom = Internal::emptyCodeTable(0);
CodeTable const analogOutputModeTo = Internal::emptyCodeTable(-1);
CodeTable const analogOutputModeFrom = Internal::emptyCodeTable(0);
// Only code 1 is listed, as value 0. The value -1 is written as code 0, which reads as -1 again.
CodeEntry const temporalModeToEntries[] = { { 1, 0 } };
CodeTable const temporalModeTo = Internal::codeTable(temporalModeToEntries, -1);
CodeEntry const temporalModeFromEntries[] = { { 0, 1 } };
CodeTable const temporalModeFrom = Internal::codeTable(temporalModeFromEntries, 0);
CodeTable const averageModeTo = Internal::emptyCodeTable(-1);
CodeTable const averageModeFrom = Internal::emptyCodeTable(0);
// The numbers are permuted, not shifted: codes 1, 2 and 3 read as 3, 1 and 2, and any other code
// reads as 0.
CodeEntry const networkModeToEntries[] = { { 1, 3 }, { 2, 1 }, { 3, 2 } };
CodeTable const networkModeTo = Internal::codeTable(networkModeToEntries, 0);
// Value 0 is written as 4, which the table above does not list and which therefore reads back as
// 0. This is the one From table whose fallback is -1.
CodeEntry const networkModeFromEntries[] = { { 0, 4 }, { 1, 2 }, { 2, 3 }, { 3, 1 } };
CodeTable const networkModeFrom = Internal::codeTable(networkModeFromEntries, -1);
// Shifted by one like the sync mode codes: 1 reads as 0 and 2 as 1, while code 0 reads as -1 and
// goes back as 0.
CodeEntry const userCorrectionModeToEntries[] = { { 1, 0 }, { 2, 1 } };
CodeTable const userCorrectionModeTo = Internal::codeTable(userCorrectionModeToEntries, -1);
CodeEntry const userCorrectionModeFromEntries[] = { { 0, 1 }, { 1, 2 } };
CodeTable const userCorrectionModeFrom = Internal::codeTable(userCorrectionModeFromEntries, 0);
CodeEntry const sensorHeaterModeToEntries[] = { { 0, 0 }, { 1, 1 }, { 2, 2 } };
CodeTable const sensorHeaterModeTo = Internal::codeTable(sensorHeaterModeToEntries, -1);
CodeEntry const sensorHeaterModeFromEntries[] = { { 1, 1 }, { 2, 2 } };
CodeTable const sensorHeaterModeFrom = Internal::codeTable(sensorHeaterModeFromEntries, 0);
// The answers 0 to 5 and the fallback -1 are the numbers that convertToMeterEmulationDescription
// switches on, so a new answer here needs a case there or its name comes out empty.
CodeEntry const meterEmulationToEntries[]
    = { { 1, 0 }, { 2, 1 }, { 3, 2 }, { 4, 3 }, { 5, 4 }, { 6, 5 } };
CodeTable const meterEmulationTo = Internal::codeTable(meterEmulationToEntries, -1);
CodeEntry const meterEmulationFromEntries[]
    = { { 0, 1 }, { 1, 2 }, { 2, 3 }, { 3, 4 }, { 4, 5 }, { 5, 6 } };
CodeTable const meterEmulationFrom = Internal::codeTable(meterEmulationFromEntries, 0);
// Codes and values agree up to 3, then code 4 reads as 5; no code reads as 4.
CodeEntry const filterTypeToEntries[] = { { 0, 0 }, { 1, 1 }, { 2, 2 }, { 3, 3 }, { 4, 5 } };
CodeTable const filterTypeTo = Internal::codeTable(filterTypeToEntries, -1);
// Value 5 returns to code 4. Value 4, which no code reads as, is written as 0, the same code that
// values 0 and -1 get from the fallback.
CodeEntry const filterTypeFromEntries[] = { { 1, 1 }, { 2, 2 }, { 3, 3 }, { 4, 0 }, { 5, 4 } };
CodeTable const filterTypeFrom = Internal::codeTable(filterTypeFromEntries, 0);

} // namespace

// The code is signed, so one with its top bit set is looked up as a negative number; none of the
// To tables lists a negative key, and the fallback answers.
Colorimeter::ColorimeterType convertToColorimeterType(short code)
{
    return Colorimeter::ColorimeterType(colorimeterTypeTo.map(code));
}

short convertFromColorimeterType(Colorimeter::ColorimeterType value)
{
    // Narrowing to short loses nothing, since the answers of this and the other From tables lie
    // between -1 and 6.
    return short(colorimeterTypeFrom.map(int(value)));
}

Spectrane::PhotometricType convertToPhotometricType(short code)
{
    return Spectrane::PhotometricType(photometricTypeTo.map(code));
}

short convertFromPhotometricType(Spectrane::PhotometricType value)
{
    return short(photometricTypeFrom.map(int(value)));
}

Spectrane::RadiometricType convertToRadiometricType(short code)
{
    return Spectrane::RadiometricType(radiometricTypeTo.map(code));
}

short convertFromRadiometricType(Spectrane::RadiometricType value)
{
    return short(radiometricTypeFrom.map(int(value)));
}

Colorimeter::AccessoryType convertToAccessoryType(short code)
{
    return Colorimeter::AccessoryType(accessoryTypeTo.map(code));
}

short convertFromAccessoryType(Colorimeter::AccessoryType value)
{
    return short(accessoryTypeFrom.map(int(value)));
}

Colorimeter::ColorimeterMode convertToColorimeterMode(short code)
{
    return Colorimeter::ColorimeterMode(colorimeterModeTo.map(code));
}

short convertFromColorimeterMode(Colorimeter::ColorimeterMode value)
{
    return short(colorimeterModeFrom.map(int(value)));
}

Colorimeter::SensorMode convertToSensorMode(short code)
{
    return Colorimeter::SensorMode(sensorModeTo.map(code));
}

// Reading a code and writing it back does not keep it: 2 reads as 0 and goes back as 0. Code that
// must preserve the image has to leave the stored number alone.
short convertFromSensorMode(Colorimeter::SensorMode value)
{
    return short(sensorModeFrom.map(int(value)));
}

Colorimeter::SensorId convertToSensorId(short code)
{
    return Colorimeter::SensorId(sensorIdTo.map(code));
}

short convertFromSensorId(Colorimeter::SensorId value)
{
    return short(sensorIdFrom.map(int(value)));
}

Colorimeter::SensorType convertToSensorType(short code)
{
    return Colorimeter::SensorType(sensorTypeTo.map(code));
}

short convertFromSensorType(Colorimeter::SensorType value)
{
    return short(sensorTypeFrom.map(int(value)));
}

Colorimeter::RangeMode convertToRangeMode(short code)
{
    return Colorimeter::RangeMode(rangeModeTo.map(code));
}

short convertFromRangeMode(Colorimeter::RangeMode value)
{
    return short(rangeModeFrom.map(int(value)));
}

Colorimeter::NDFilterMode convertToNDFilterMode(short code)
{
    return Colorimeter::NDFilterMode(nDFilterModeTo.map(code));
}

short convertFromNDFilterMode(Colorimeter::NDFilterMode value)
{
    return short(nDFilterModeFrom.map(int(value)));
}

Colorimeter::SyncMode convertToSyncMode(short code)
{
    return Colorimeter::SyncMode(syncModeTo.map(code));
}

short convertFromSyncMode(Colorimeter::SyncMode value)
{
    return short(syncModeFrom.map(int(value)));
}

Colorimeter::ViewShutterMode convertToViewShutterMode(short code)
{
    return Colorimeter::ViewShutterMode(viewShutterModeTo.map(code));
}

short convertFromViewShutterMode(Colorimeter::ViewShutterMode value)
{
    return short(viewShutterModeFrom.map(int(value)));
}

Colorimeter::MeasureShutterMode convertToMeasureShutterMode(short code)
{
    return Colorimeter::MeasureShutterMode(measureShutterModeTo.map(code));
}

short convertFromMeasureShutterMode(Colorimeter::MeasureShutterMode value)
{
    return short(measureShutterModeFrom.map(int(value)));
}

Colorimeter::ExposureMode convertToExposureMode(short code)
{
    return Colorimeter::ExposureMode(exposureModeTo.map(code));
}

short convertFromExposureMode(Colorimeter::ExposureMode value)
{
    return short(exposureModeFrom.map(int(value)));
}

Colorimeter::SensitivityMode convertToSensitivityMode(short code)
{
    return Colorimeter::SensitivityMode(sensitivityModeTo.map(code));
}

short convertFromSensitivityMode(Colorimeter::SensitivityMode value)
{
    return short(sensitivityModeFrom.map(int(value)));
}

Colorimeter::EnergyMode convertToEnergyMode(short code)
{
    return Colorimeter::EnergyMode(energyModeTo.map(code));
}

short convertFromEnergyMode(Colorimeter::EnergyMode value)
{
    return short(energyModeFrom.map(int(value)));
}

Colorimeter::TriggerMode convertToTriggerMode(short code)
{
    return Colorimeter::TriggerMode(triggerModeTo.map(code));
}

short convertFromTriggerMode(Colorimeter::TriggerMode value)
{
    return short(triggerModeFrom.map(int(value)));
}

Colorimeter::SmartDarkMode convertToSmartDarkMode(short code)
{
    return Colorimeter::SmartDarkMode(smartDarkModeTo.map(code));
}

short convertFromSmartDarkMode(Colorimeter::SmartDarkMode value)
{
    return short(smartDarkModeFrom.map(int(value)));
}

Colorimeter::AnalogOutputMode convertToAnalogOutputMode(short code)
{
    return Colorimeter::AnalogOutputMode(analogOutputModeTo.map(code));
}

short convertFromAnalogOutputMode(Colorimeter::AnalogOutputMode value)
{
    return short(analogOutputModeFrom.map(int(value)));
}

Colorimeter::TemporalMode convertToTemporalMode(short code)
{
    return Colorimeter::TemporalMode(temporalModeTo.map(code));
}

short convertFromTemporalMode(Colorimeter::TemporalMode value)
{
    return short(temporalModeFrom.map(int(value)));
}

Colorimeter::AverageMode convertToAverageMode(short code)
{
    return Colorimeter::AverageMode(averageModeTo.map(code));
}

short convertFromAverageMode(Colorimeter::AverageMode value)
{
    return short(averageModeFrom.map(int(value)));
}

Colorimeter::NetworkMode convertToNetworkMode(short code)
{
    return Colorimeter::NetworkMode(networkModeTo.map(code));
}

// Codes 1 to 3 survive a round trip, for example 2 reads as 1 and goes back as 2, but code 0 reads
// as 0 and goes back as 4.
short convertFromNetworkMode(Colorimeter::NetworkMode value)
{
    return short(networkModeFrom.map(int(value)));
}

Colorimeter::UserCorrectionMode convertToUserCorrectionMode(short code)
{
    return Colorimeter::UserCorrectionMode(userCorrectionModeTo.map(code));
}

short convertFromUserCorrectionMode(Colorimeter::UserCorrectionMode value)
{
    return short(userCorrectionModeFrom.map(int(value)));
}

Colorimeter::SensorHeaterMode convertToSensorHeaterMode(short code)
{
    return Colorimeter::SensorHeaterMode(sensorHeaterModeTo.map(code));
}

short convertFromSensorHeaterMode(Colorimeter::SensorHeaterMode value)
{
    return short(sensorHeaterModeFrom.map(int(value)));
}

Colorimeter::MeterEmulation convertToMeterEmulation(short code)
{
    return Colorimeter::MeterEmulation(meterEmulationTo.map(code));
}

short convertFromMeterEmulation(Colorimeter::MeterEmulation value)
{
    return short(meterEmulationFrom.map(int(value)));
}

Colorimeter::FilterType convertToFilterType(short code)
{
    return Colorimeter::FilterType(filterTypeTo.map(code));
}

// Codes 0 to 4 survive a round trip, 4 by way of value 5; an unknown code 9 reads as -1 and goes
// back as 0.
short convertFromFilterType(Colorimeter::FilterType value)
{
    return short(filterTypeFrom.map(int(value)));
}

// Works on the number that convertToMeterEmulation returns, not on the image code, which is one
// higher: code 4 becomes value 3 and so CS-2000.
QString convertToMeterEmulationDescription(Colorimeter::MeterEmulation value)
{
    switch (int(value)) {
    // This is the fallback of meterEmulationTo, so code 0 and codes above 6 are shown as None.
    case -1:
        return QStringLiteral("None");
    case 0:
        return QStringLiteral("PR-704/705");
    case 1:
        return QStringLiteral("PR-655/670");
    case 2:
        return QStringLiteral("PR-730/740");
    case 3:
        return QStringLiteral("CS-2000");
    case 4:
        return QStringLiteral("JETI 1211");
    case 5:
        return QStringLiteral("CS-200");
    // Reached only by a value made some other way, since convertToMeterEmulation returns nothing
    // outside -1 to 5.
    default:
        return QString();
    }
}

} // namespace Tovani
