/*
 * Offers measurement settings as getters that answer a neutral value and setters that do nothing,
 * so a driver overrides only what its instrument has. The base stores nothing: after
 * setApertureId(3), apertureId() still returns -1. A getter and its setter therefore have to be
 * overridden as a pair around the same storage. No setter here touches another setting, so rules
 * between settings belong in the driver.
 */
#pragma once

#include <colorimeter/colorimeterenums.h>
#include <meter/imetersetup.h>

namespace Colorimeter {

// A colorimeter's measurement setup: the current choices of mode, sensor,
// optical elements, timing and corrections. Ids index the configuration's
// element lists; -1 means none. Every answer is neutral until overridden.
class IColorimeterSetup : public Meter::IMeterSetup
{
    Q_OBJECT

public:
    IColorimeterSetup();
    ~IColorimeterSetup() override;

    virtual ColorimeterMode colorimeterMode() const { return NoColorimeterMode; }
    virtual void setColorimeterMode(ColorimeterMode) { }
    virtual SensorMode sensorMode() const { return NoSensorMode; }
    virtual void setSensorMode(SensorMode) { }
    // Follows the -1 convention through a cast, so compare with SensorId(-1) before using the
    // result to query a configuration.
    virtual SensorId sensorId() const { return SensorId(-1); }
    virtual void setSensorId(SensorId) { }
    // Not const, so it cannot be asked of a const setup, and an override must leave out const as
    // well.
    virtual double sensorAutoSelectExposure() { return 0.0; }
    virtual void setSensorAutoSelectExposure(double) { }
    virtual short bandwidthId() const { return -1; }
    virtual void setBandwidthId(short) { }
    virtual short apertureId() const { return -1; }
    virtual void setApertureId(short) { }
    virtual short primaryAccessoryId() const { return -1; }
    virtual void setPrimaryAccessoryId(short) { }
    virtual short maximumAddonAccessory() const { return 0; }
    virtual short addonAccessoryCount() const { return 0; }
    virtual short addonAccessoryId(short) const { return -1; }
    // Both arguments are shorts, so the compiler cannot catch them being swapped; take their order
    // from the overriding class.
    virtual void setAddonAccessoryId(short, short) { }
    // The only setter here that reports back. The base answers false and enables nothing, so
    // callers should look at the result.
    virtual bool setAddonAccessoryEnabled(short, bool) { return false; }
    virtual bool isAddonAccessoryEnabled(short) { return false; }
    virtual void clearAddonAccessories() { }
    virtual short rangeId(SensorId = PrimarySensor) const { return -1; }
    // The new value comes first and the sensor last: setRangeId(2) selects range 2 for the primary
    // sensor.
    virtual void setRangeId(short, SensorId = PrimarySensor) { }
    virtual RangeMode rangeMode(SensorId = PrimarySensor) const { return NoRangeMode; }
    virtual void setRangeMode(RangeMode, SensorId = PrimarySensor) { }
    virtual short speedId() const { return -1; }
    virtual void setSpeedId(short) { }
    virtual short NDFilterId() const { return -1; }
    virtual void setNDFilterId(short) { }
    // The type is qualified because this member has the same name and hides it inside the class;
    // the setter below needs the qualification for the same reason.
    virtual Colorimeter::NDFilterMode NDFilterMode() const { return NoNDFilterMode; }
    virtual void setNDFilterMode(Colorimeter::NDFilterMode) { }
    virtual FilterMode filterMode() const { return NoFilterMode; }
    virtual void setFilterMode(FilterMode) { }
    virtual short electronicFilterId() const { return -1; }
    virtual void setElectronicFilterId(short) { }
    virtual ViewShutterMode viewShutterMode() const { return NoViewShutterMode; }
    virtual void setViewShutterMode(ViewShutterMode) { }
    virtual MeasureShutterMode measureShutterMode() const { return NoMeasureShutterMode; }
    virtual void setMeasureShutterMode(MeasureShutterMode) { }
    virtual SyncMode syncMode() const { return NoSync; }
    virtual void setSyncMode(SyncMode) { }
    virtual double syncFrequency() const { return 0.0; }
    virtual void setSyncFrequency(double) { }
    // Answers -1, so an average that was not supplied can be told apart from 0.
    virtual short average() const { return -1; }
    virtual void setAverage(short) { }
    virtual ExposureMode exposureMode(SensorId = PrimarySensor) const { return NoExposureMode; }
    virtual void setExposureMode(ExposureMode, SensorId = PrimarySensor) { }
    // Held per filter type and per sensor. There is no -1 marker for exposures; the neutral answer
    // is 0.0.
    virtual double exposure(FilterType, SensorId = PrimarySensor) const { return 0.0; }
    virtual void setExposure(FilterType, double, SensorId = PrimarySensor) { }
    virtual double maximumAdaptiveExposure(SensorId = PrimarySensor) const { return 0.0; }
    virtual void setMaximumAdaptiveExposure(double, SensorId = PrimarySensor) { }
    virtual EnergyMode energyMode() const { return NoEnergyMode; }
    virtual void setEnergyMode(EnergyMode) { }
    virtual TriggerMode triggerMode() const { return NoTriggerMode; }
    virtual void setTriggerMode(TriggerMode) { }
    virtual SmartDarkMode smartDarkMode() const { return NoSmartDarkMode; }
    virtual void setSmartDarkMode(SmartDarkMode) { }
    virtual AnalogOutputMode analogOutput() const { return NoAnalogOutput; }
    virtual void setAnalogOutput(AnalogOutputMode) { }
    virtual double temperature() const { return 0.0; }
    virtual void setTemperature(double) { }
    virtual SensitivityMode sensitivityMode() const { return NoSensitivityMode; }
    virtual void setSensitivityMode(SensitivityMode) { }
    virtual SensorHeaterMode sensorHeaterMode() const { return NoSensorHeaterMode; }
    virtual void setSensorHeaterMode(SensorHeaterMode) { }
    virtual MeterEmulation meterEmulation() const { return NoMeterEmulation; }
    virtual void setMeterEmulation(MeterEmulation) { }
    virtual TemporalMode temporalMode() const { return NoTemporalMode; }
    virtual void setTemporalMode(TemporalMode) { }
    virtual double temporalSamplingRate() const { return 0.0; }
    virtual void setTemporalSamplingRate(double) { }
    virtual TemporalFilterMode temporalFilterMode() const { return NoTemporalFilterMode; }
    virtual void setTemporalFilterMode(TemporalFilterMode) { }
    virtual double maximumFlickerSearchFrequency() const { return 0.0; }
    virtual void setMaximumFlickerSearchFrequency(double) { }
    virtual UserCorrectionMode userCorrectionMode() const { return NoUserCorrection; }
    virtual void setUserCorrectionMode(UserCorrectionMode) { }
    virtual short matrixCorrection() const { return -1; }
    virtual void setMatrixCorrection(short) { }
    virtual short matchCorrection() const { return -1; }
    virtual void setMatchCorrection(short) { }
    // Has no setter in this interface, so a driver supplies the name by overriding the getter.
    virtual QString userColorMatchingFunctionName() const { return QString(); }
    // The flag and the two indices are independent here. A driver that reports true has to supply
    // indices too, or they stay at -1.
    virtual bool isCustomPixelRangeEnabled() const { return false; }
    virtual void setCustomPixelRangeEnabled(bool) { }
    virtual int customPixelRangeStartIndex() { return -1; }
    virtual void setCustomPixelRangeStartIndex(int) { }
    virtual int customPixelRangeEndIndex() { return -1; }
    virtual void setCustomPixelRangeEndIndex(int) { }
    // Does not forward to the two single setters, so a driver that overrides only those still
    // ignores calls made here.
    virtual void setCustomPixelRangeIndex(int, int) { }
    // The getter and its setter follow different name patterns, as do the weak-signal pair below;
    // override both names together.
    virtual bool isIgnoreOverload() const { return false; }
    virtual void setIgnoreOverloadEnabled(bool) { }
    virtual bool isIgnoreWeakSignal() const { return false; }
    virtual void setIgnoreWeakSignalEnabled(bool) { }
};

} // namespace Colorimeter
