/*
 * Declares the conversions in pairs, convertTo for a code taken from an image and convertFrom for
 * a value to be stored in one, plus a display name for meter emulations. None of them reports a
 * failure, so a caller that must notice an unknown code has to look at the result: for many
 * enumerations it is -1, for others an ordinary answer such as 0 or 1. A pair need not be an exact
 * inverse, so reading a code and writing it back can store a different one.
 */
#pragma once

#include <colorimeter/colorimeterenums.h>
#include <colorimeter/spectranetypes.h>

#include <QString>

namespace Tovani {

// Translations between the 16-bit codes that the meter keeps in its images and
// the enumerations of the interfaces. Every code and every value has an answer;
// the ones a table does not list get its fallback.

Colorimeter::ColorimeterType convertToColorimeterType(short code);
// Gives 0 for any value but 101 and 102, so 100 and the unknown -1 are stored alike.
short convertFromColorimeterType(Colorimeter::ColorimeterType value);
Spectrane::PhotometricType convertToPhotometricType(short code);
// An unlisted value is stored as 4, which reads back as -1 and not as one of the listed types.
short convertFromPhotometricType(Spectrane::PhotometricType value);
Spectrane::RadiometricType convertToRadiometricType(short code);
short convertFromRadiometricType(Spectrane::RadiometricType value);
Colorimeter::AccessoryType convertToAccessoryType(short code);
short convertFromAccessoryType(Colorimeter::AccessoryType value);
Colorimeter::ColorimeterMode convertToColorimeterMode(short code);
short convertFromColorimeterMode(Colorimeter::ColorimeterMode value);
Colorimeter::SensorMode convertToSensorMode(short code);
short convertFromSensorMode(Colorimeter::SensorMode value);
Colorimeter::SensorId convertToSensorId(short code);
short convertFromSensorId(Colorimeter::SensorId value);
Colorimeter::SensorType convertToSensorType(short code);
short convertFromSensorType(Colorimeter::SensorType value);
Colorimeter::RangeMode convertToRangeMode(short code);
short convertFromRangeMode(Colorimeter::RangeMode value);
Colorimeter::NDFilterMode convertToNDFilterMode(short code);
short convertFromNDFilterMode(Colorimeter::NDFilterMode value);
Colorimeter::SyncMode convertToSyncMode(short code);
short convertFromSyncMode(Colorimeter::SyncMode value);
// Gives 0 for code 0 and 1 for any other code, so an unknown code is not noticeable.
Colorimeter::ViewShutterMode convertToViewShutterMode(short code);
short convertFromViewShutterMode(Colorimeter::ViewShutterMode value);
Colorimeter::MeasureShutterMode convertToMeasureShutterMode(short code);
short convertFromMeasureShutterMode(Colorimeter::MeasureShutterMode value);
Colorimeter::ExposureMode convertToExposureMode(short code);
short convertFromExposureMode(Colorimeter::ExposureMode value);
Colorimeter::SensitivityMode convertToSensitivityMode(short code);
short convertFromSensitivityMode(Colorimeter::SensitivityMode value);
Colorimeter::EnergyMode convertToEnergyMode(short code);
short convertFromEnergyMode(Colorimeter::EnergyMode value);
Colorimeter::TriggerMode convertToTriggerMode(short code);
short convertFromTriggerMode(Colorimeter::TriggerMode value);
// Gives -1 for every code, and its counterpart gives 0 for every value.
Colorimeter::SmartDarkMode convertToSmartDarkMode(short code);
short convertFromSmartDarkMode(Colorimeter::SmartDarkMode value);
Colorimeter::AnalogOutputMode convertToAnalogOutputMode(short code);
short convertFromAnalogOutputMode(Colorimeter::AnalogOutputMode value);
Colorimeter::TemporalMode convertToTemporalMode(short code);
short convertFromTemporalMode(Colorimeter::TemporalMode value);
Colorimeter::AverageMode convertToAverageMode(short code);
short convertFromAverageMode(Colorimeter::AverageMode value);
Colorimeter::NetworkMode convertToNetworkMode(short code);
// Returns -1 for a value outside 0 to 3; the other convertFrom functions never return a negative
// code.
short convertFromNetworkMode(Colorimeter::NetworkMode value);
Colorimeter::UserCorrectionMode convertToUserCorrectionMode(short code);
short convertFromUserCorrectionMode(Colorimeter::UserCorrectionMode value);
Colorimeter::SensorHeaterMode convertToSensorHeaterMode(short code);
short convertFromSensorHeaterMode(Colorimeter::SensorHeaterMode value);
// Codes 1 to 6 become 0 to 5; pass this result, not the code, to
// convertToMeterEmulationDescription.
Colorimeter::MeterEmulation convertToMeterEmulation(short code);
short convertFromMeterEmulation(Colorimeter::MeterEmulation value);
Colorimeter::FilterType convertToFilterType(short code);
short convertFromFilterType(Colorimeter::FilterType value);

// The display name of an emulated instrument; empty for an unknown value.
QString convertToMeterEmulationDescription(Colorimeter::MeterEmulation value);

} // namespace Tovani
