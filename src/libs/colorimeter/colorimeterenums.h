#pragma once

#include <QMetaType>

// The modes, kinds and element types that a colorimeter, its images and its
// calibrations share. -1 always stands for "none" or "not supported"; the
// other values are the ones the instrument code tables produce and accept.
namespace Colorimeter {

enum AccessoryType : int { NoAccessoryType = -1, PrimaryAccessory = 0, AddonAccessory = 1 };

enum ColorimeterType : int {
    NoColorimeterType = -1,
    Colorimeter100 = 100,
    Colorimeter101 = 101,
    Spectroradiometer102 = 102
};

enum ColorimeterMode : int {
    NoColorimeterMode = -1,
    PhotometricMode = 0,
    TristimulusMode = 1,
    SpectralMode = 2
};

// 0 is the primary sensor; every operation that takes a sensor defaults it to 0.
enum SensorId : int { PrimarySensor = 0, SecondSensor = 1, ThirdSensor = 2 };

enum SensorType : int { NoSensorType = -1, SensorType0 = 0, SensorType1 = 1, SensorType2 = 2 };

enum SensorMode : int { NoSensorMode = -1, SingleSensorMode = 0, MultipleSensorMode = 1 };

enum RangeMode : int { NoRangeMode = -1, AutomaticRange = 0, ManualRange = 1 };

enum NDFilterMode : int { NoNDFilterMode = -1, AutomaticNDFilter = 0, ManualNDFilter = 1 };

enum FilterMode : int { NoFilterMode = -1, AutomaticFilter = 0, ManualFilter = 1 };

// The value is also the slot of a filter in the factor tables of the
// correction images: 0 photopic (Y), 1 red (X), 2 blue (Z).
enum FilterType : int {
    NoFilter = -1,
    PhotopicFilter = 0,
    RedFilter = 1,
    BlueFilter = 2,
    FilterType3 = 3,
    FilterType4 = 4,
    FilterType5 = 5
};

enum ViewShutterMode : int { NoViewShutterMode = -1, ViewShutterClosed = 0, ViewShutterOpen = 1 };

enum MeasureShutterMode : int {
    NoMeasureShutterMode = -1,
    MeasureShutterClosed = 0,
    MeasureShutterOpen = 1
};

enum SyncMode : int {
    NoSync = -1,
    AutomaticSync = 0,
    UserSync = 1,
    NTSCSync = 2,
    PALSync = 3,
    CinemaSync = 4
};

enum ExposureMode : int {
    NoExposureMode = -1,
    AutomaticExposure = 0,
    ManualExposure = 1,
    AdaptiveExposure = 2,
    FramesExposure = 3
};

enum TriggerMode : int { NoTriggerMode = -1, InternalTrigger = 0, ExternalTrigger = 1 };

enum SensitivityMode : int {
    NoSensitivityMode = -1,
    NormalSensitivity = 0,
    ExtendedSensitivity = 1
};

enum SensorHeaterMode : int {
    NoSensorHeaterMode = -1,
    SensorHeaterOff = 0,
    SensorHeaterOn = 1,
    SensorHeaterAutomatic = 2
};

enum MeterEmulation : int {
    NoMeterEmulation = -1,
    EmulationPR704 = 0,
    EmulationPR655 = 1,
    EmulationPR730 = 2,
    EmulationCS2000 = 3,
    EmulationJETI1211 = 4,
    EmulationCS200 = 5
};

enum TemporalMode : int { NoTemporalMode = -1, TemporalSampling = 0 };

enum TemporalFilterMode : int {
    NoTemporalFilterMode = -1,
    TemporalFilterOff = 0,
    TemporalFilterOn = 1
};

enum UserCorrectionMode : int {
    NoUserCorrection = -1,
    MatrixCorrectionMode = 0,
    MatchCorrectionMode = 1
};

enum ColorMatchingFunctionTableType : int {
    NoColorMatchingFunctionTable = -1,
    CIE1931Table = 0,
    CIE1964Table = 1,
    UserTable = 2
};

enum AverageMode : int { NoAverageMode = -1, FixedAverage = 0, AdaptiveAverage = 1 };

enum PixelDataType : int {
    NoPixelData = -1,
    RawPixelData = 0,
    DarkPixelData = 1,
    CorrectedPixelData = 2
};

enum EnergyMode : int { NoEnergyMode = -1, EnergyMode0 = 0, EnergyMode1 = 1 };

enum SmartDarkMode : int { NoSmartDarkMode = -1, SmartDarkOff = 0, SmartDarkOn = 1 };

enum AnalogOutputMode : int { NoAnalogOutput = -1, AnalogOutputOff = 0, AnalogOutputOn = 1 };

enum CalibrationSourceType : int { NoCalibrationSource = -1 };

enum ColorimeterFactorMode : int { NoFactorMode = -1, FactorMode0 = 0, FactorMode1 = 1 };

enum LinearityType : int {
    NoLinearity = -1,
    ExposureLinearity = 0,
    TemperatureLinearity = 1,
    LevelLinearity = 2
};

enum NetworkMode : int {
    NoNetworkMode = -1,
    NetworkMode0 = 0,
    StaticNetwork = 1,
    FactoryNetwork = 2,
    DhcpNetwork = 3
};

// The optical element an absolute or radiometric calibration step calibrates.
enum CalibrationElementType : int {
    NoCalibrationElement = -1,
    BandwidthElement = 0,
    ApertureElement = 1,
    AccessoryElement = 2,
    FilterElement = 3,
    NDFilterElement = 4
};

// What a calibration log is written for.
enum CalibrationMode : int { NoCalibrationMode = -1, CalibrateMode = 0, VerifyMode = 1 };

// How much a calibration report tells: its summary lines, or those with the
// detail lines of each step as well.
enum CalibrationVerbosity : int { SummaryVerbosity = 0, DetailedVerbosity = 1 };

// The kind of a calibration process and of its steps.
enum CalibrationType : int {
    NoCalibration = -1,
    DarkCalibration = 1,
    ResponsivityCalibration = 2,
    OffsetCalibration = 3,
    StraylightCalibration = 4,
    WavelengthCalibration = 5,
    RadiometricCalibration = 6,
    ExposureLinearityCalibration = 7,
    RangeCalibration = 8,
    AbsoluteCalibration = 9,
    LevelCalibration = 10
};

// The kind of a correction-factor set, also the key of an archive's set map.
enum CorrectionFactorsType : int {
    NoCorrectionFactors = -1,
    PhotometricCorrectionFactors = 1,
    ChromaticityCorrectionFactors = 2,
    RangeCorrectionFactors = 3,
    DarkCorrectionFactors = 4,
    ExposureLinearityCorrectionFactors = 5,
    TemperatureLinearityCorrectionFactors = 6
};

} // namespace Colorimeter

Q_DECLARE_METATYPE(Colorimeter::FilterType)
Q_DECLARE_METATYPE(Colorimeter::ColorimeterMode)
