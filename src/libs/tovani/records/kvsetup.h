/*
 * Declares a meter setup object that keeps its whole state in one binary image behind a private
 * pointer. An image comes in through setData() or the constructor, single fields are read and
 * changed through typed accessors, and data() gives back the edited bytes for sending. Fields that
 * exist once per sensor take a sensor argument that defaults to the primary one.
 */
#pragma once

#include <colorimeter/icolorimetersetup.h>

#include <QScopedPointer>

namespace Tovani {

namespace Internal {
// Declared only by name, which keeps the image layout out of the header; the full type is needed
// only where the members are defined.
class KVSetupPrivate;
}

// The meter's 2048-byte measurement setup. Every change through a setter is
// announced with changed(0), so the owner knows to send the image again.
class KVSetup : public Colorimeter::IColorimeterSetup
{
    Q_OBJECT

public:
    // setData() accepts images of exactly this many bytes, and the private buffer is created with
    // the same size.
    static constexpr int ImageSize = 2048;

    KVSetup();
    // A refused image still leaves a usable object, so check isEmpty() after constructing one this
    // way.
    explicit KVSetup(QByteArray const &image);
    ~KVSetup() override;

    // Returns false and empties the setup when the size or marker is wrong. Loading the same bytes
    // again returns true without an announcement.
    bool setData(QByteArray const &image) override;
    QByteArray data() const override;
    // Tells whether an image has been accepted, not whether fields have been set.
    bool isEmpty() const override;
    QByteArray serialNumber() const override;
    QByteArray model() const override;
    // The number also decides where the temporal sampling rate is stored, so the rate accessors
    // depend on the loaded image.
    int modelNumber() const;
    QString alias() const override;
    void setAlias(QString const &alias) override;

    Colorimeter::ColorimeterMode colorimeterMode() const override;
    void setColorimeterMode(Colorimeter::ColorimeterMode mode) override;
    short bandwidthId() const override;
    void setBandwidthId(short id) override;
    short apertureId() const override;
    void setApertureId(short id) override;
    short primaryAccessoryId() const override;
    void setPrimaryAccessoryId(short id) override;
    // Limits the list and the count written to the image. The image code works with three fixed
    // slots, so raising this number alone would let the count exceed the slots.
    short maximumAddonAccessory() const override { return 3; }
    short addonAccessoryCount() const override;
    short addonAccessoryId(short slot) const override;
    // A negative id removes the entry and moves later ones down by one slot, so slot numbers found
    // earlier may no longer fit.
    void setAddonAccessoryId(short slot, short id) override;
    // The result tells whether the request could be met, not whether anything changed.
    bool setAddonAccessoryEnabled(short id, bool enable) override;
    bool isAddonAccessoryEnabled(short id) override;
    void clearAddonAccessories() override;
    // Default arguments are chosen by the static type of the caller's pointer, not by the override
    // that runs, so these defaults should agree with the ones in the interface.
    short rangeId(Colorimeter::SensorId sensor = Colorimeter::PrimarySensor) const override;
    void setRangeId(short id, Colorimeter::SensorId sensor = Colorimeter::PrimarySensor) override;
    Colorimeter::RangeMode rangeMode(Colorimeter::SensorId sensor
                                     = Colorimeter::PrimarySensor) const override;
    void setRangeMode(Colorimeter::RangeMode mode,
                      Colorimeter::SensorId sensor = Colorimeter::PrimarySensor) override;
    short speedId() const override;
    void setSpeedId(short id) override;
    short NDFilterId() const override;
    void setNDFilterId(short id) override;
    Colorimeter::NDFilterMode NDFilterMode() const override;
    void setNDFilterMode(Colorimeter::NDFilterMode mode) override;
    Colorimeter::ViewShutterMode viewShutterMode() const override;
    void setViewShutterMode(Colorimeter::ViewShutterMode mode) override;
    Colorimeter::MeasureShutterMode measureShutterMode() const override;
    void setMeasureShutterMode(Colorimeter::MeasureShutterMode mode) override;
    Colorimeter::SyncMode syncMode() const override;
    void setSyncMode(Colorimeter::SyncMode mode) override;
    // Derived from a stored period, so a value set earlier may come back slightly different.
    double syncFrequency() const override;
    void setSyncFrequency(double frequency) override;
    short average() const override;
    void setAverage(short average) override;
    Colorimeter::ExposureMode exposureMode(Colorimeter::SensorId sensor
                                           = Colorimeter::PrimarySensor) const override;
    void setExposureMode(Colorimeter::ExposureMode mode,
                         Colorimeter::SensorId sensor = Colorimeter::PrimarySensor) override;
    double exposure(Colorimeter::FilterType filter,
                    Colorimeter::SensorId sensor = Colorimeter::PrimarySensor) const override;
    // Values are kept in whole millionths, and what lies below that is cut off rather than
    // rounded.
    void setExposure(Colorimeter::FilterType filter, double exposure,
                     Colorimeter::SensorId sensor = Colorimeter::PrimarySensor) override;
    double maximumAdaptiveExposure(Colorimeter::SensorId sensor
                                   = Colorimeter::PrimarySensor) const override;
    void setMaximumAdaptiveExposure(double exposure,
                                    Colorimeter::SensorId sensor
                                    = Colorimeter::PrimarySensor) override;
    Colorimeter::EnergyMode energyMode() const override;
    void setEnergyMode(Colorimeter::EnergyMode mode) override;
    Colorimeter::TriggerMode triggerMode() const override;
    void setTriggerMode(Colorimeter::TriggerMode mode) override;
    Colorimeter::SensitivityMode sensitivityMode() const override;
    void setSensitivityMode(Colorimeter::SensitivityMode mode) override;
    Colorimeter::SensorHeaterMode sensorHeaterMode() const override;
    void setSensorHeaterMode(Colorimeter::SensorHeaterMode mode) override;
    Colorimeter::MeterEmulation meterEmulation() const override;
    void setMeterEmulation(Colorimeter::MeterEmulation emulation) override;
    double temporalSamplingRate() const override;
    void setTemporalSamplingRate(double rate) override;
    Colorimeter::TemporalFilterMode temporalFilterMode() const override;
    // The image has one bit for this, so only TemporalFilterOff can be told apart from the other
    // modes.
    void setTemporalFilterMode(Colorimeter::TemporalFilterMode mode) override;
    double maximumFlickerSearchFrequency() const override;
    void setMaximumFlickerSearchFrequency(double frequency) override;
    Colorimeter::UserCorrectionMode userCorrectionMode() const override;
    void setUserCorrectionMode(Colorimeter::UserCorrectionMode mode) override;
    short matrixCorrection() const override;
    void setMatrixCorrection(short index) override;
    short matchCorrection() const override;
    void setMatchCorrection(short index) override;
    QString userColorMatchingFunctionName() const override;
    bool isCustomPixelRangeEnabled() const override;
    void setCustomPixelRangeEnabled(bool enabled) override;
    // Only reads the image; it is not const because an override must match the interface's
    // signature.
    int customPixelRangeStartIndex() override;
    void setCustomPixelRangeStartIndex(int index) override;
    int customPixelRangeEndIndex() override;
    void setCustomPixelRangeEndIndex(int index) override;
    // Sets both ends with at most one announcement, where two separate calls could cause two.
    void setCustomPixelRangeIndex(int start, int end) override;
    bool isIgnoreOverload() const override;
    void setIgnoreOverloadEnabled(bool enabled) override;
    bool isIgnoreWeakSignal() const override;
    void setIgnoreWeakSignalEnabled(bool enabled) override;

    // Names of the chosen elements as the meter wrote them.
    QString bandwidthName() const;
    QString apertureName() const;
    // The space for the name depends on the sensor: 18 bytes in the first block and 24 in the
    // others.
    QString rangeName(Colorimeter::SensorId sensor = Colorimeter::PrimarySensor) const;
    QString speedName() const;
    QString NDFilterName() const;
    // Reads nothing from the image, so the result is the same for every setup.
    QString electronicName() const { return QString(); }

private:
    // Deletes the private object with the setup. A scoped pointer cannot be copied, so its type
    // rules out copying the setup too.
    QScopedPointer<Internal::KVSetupPrivate> d;
};

} // namespace Tovani
