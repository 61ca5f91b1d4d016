#pragma once

#include <tovani/calibration/kvcalibrationbundle.h>
#include <tovani/commands/kvtools.h>

#include <colorimeter/icolorimeter.h>

#include <atomic>
#include <functional>
#include <memory>

namespace Tovani {

class EditedCorrections;
class EditedImages;
class KVMeterParts;

// The meter class of the maker's colorimeters and spectroradiometers: a thin
// front over the parts of its driver, which it owns (KVMeterParts): they hold
// the channel, the records and images, and every exchange with the
// instrument.
class KVColorimeter : public Colorimeter::IColorimeter, public KVCalibrationBundle, public KVTools
{
    Q_OBJECT

public:
    KVColorimeter();
    explicit KVColorimeter(QByteArray const &model);
    ~KVColorimeter() override;

    static QList<QByteArray> supportedModels();
    // The calibration bundle is handed the driver's parts, the tools its
    // factory commands; setMeter on the meter names the bundle's.
    using KVCalibrationBundle::setMeter;

    QString version(int component) const override;
    int majorVersion(int component) const override;
    int minorVersion(int component) const override;
    bool checkVersion(int major, int minor, int component) const override;
    QByteArray serialNumber() const override;
    QByteArray model() const override;
    int modelNumber() const override;
    QString provider() const override;
    void setModel(QByteArray const &model) override;
    bool supportsAlias() const override { return true; }
    QString alias() const override;
    bool setAlias(QString const &alias) override;
    ModelList availableModels() const override;
    short meterType() const override;
    // True from the end of a successful open(), once the calibration bundle
    // holds what it read of the meter, until the meter closes or its link
    // goes.
    bool isOpen() const override;
    // Fails, the bundle left empty, when the link goes while the bundle
    // reads the meter's backup.
    bool open() override;
    bool close() override;
    // Not refused while the meter is busy: what holds it is cut short.
    void dropLink() override;
    // One status request; a meter that does not answer it (its link gone or
    // the meter hanging) closes itself. False also while another exchange
    // holds the meter.
    bool checkLink() override;
    bool supportsAsyncMeasure() const override;
    bool measure() override;
    bool measure(short start, short end);
    void abort() override;
    Meter::IReadingPtr reading() const override;
    // A new backup archive over this meter's driver on every call.
    QSharedPointer<Meter::IMeterArchive> archive() override;
    // A new firmware upgrade over this meter's driver on every call.
    QSharedPointer<Meter::IMeterUpgrade> upgrade() override;
    Colorimeter::IColorimeterConfiguration *configuration() const override;
    Colorimeter::IColorimeterSetup *setup() override;
    bool saveSetup() override;
    Colorimeter::IColorimeterCorrection *correction() override;
    bool saveCorrection() override;
    QSharedPointer<Colorimeter::IWavelengthCorrection> wavelengthCorrection(short index) override;
    Colorimeter::IColorimeterSystemConfiguration *systemConfiguration() override;
    bool saveSystemConfiguration() override;
    bool sensorHeaterEnabled() const override;

    // Optical elements: indexes into the configuration's lists; the setup
    // stores the elements' ids.
    short apertureCount() const override;
    QString apertureName(short index) const override;
    short apertureId(short index) const;
    short currentAperture() const override;
    void setAperture(short index) override;
    bool positionAperture() override;
    bool homeAperture() override;
    short bandwidthCount() const override;
    QString bandwidthName(short index) const override;
    QString bandwidthNames() const;
    short bandwidthId(short index) const;
    short accessoryCount() const override;
    QString accessoryName(short index) const override;
    QString accessoryNames() const override;
    short accessoryId(short index) const;
    Colorimeter::AccessoryType accessoryType(short index) const override;
    Spectrane::RadiometricType accessoryRadiometricMode(short index) const override;
    Spectrane::PhotometricType accessoryPhotometricMode(short index) const override;
    short primaryAccessoryCount() const override;
    QString primaryAccessoryName(short index) const override;
    short primaryAccessoryId(short index) const;
    short currentPrimaryAccessory() const override;
    void setPrimaryAccessory(short index) override;
    Spectrane::RadiometricType primaryAccessoryRadiometricType(short index) const override;
    Spectrane::PhotometricType primaryAccessoryColorimetericType(short index) const override;
    short maximumAddonAccessories() const override { return 3; }
    short addonAccessoryCount() const override;
    QString addonAccessoryName(short index) const override;
    QStringList addonAccessoryNames() const override;
    short addonAccessoryId(short index) const;
    short addonAccessory(short) const override { return -1; }
    void setAddonAccessory(short slot, short index) override;
    void setSelectedAddonAccessories(QStringList const &names) override;
    QStringList selectedAddonAccessoryNames() const override;
    Spectrane::RadiometricType addonAccessoryRadiometricType(short index) const override;
    Spectrane::PhotometricType addonAccessoryColorimetericType(short index) const override;
    void setAddonAccessoryEnabled(short index, bool enabled) override;
    bool isAddonAccessoryEnabled(short index) const override;
    void clearAddonAccessories() override;
    short rangeCount(Colorimeter::SensorId sensor = Colorimeter::PrimarySensor) const override;
    QString rangeName(short index,
                      Colorimeter::SensorId sensor = Colorimeter::PrimarySensor) const override;
    short currentRange(Colorimeter::SensorId sensor = Colorimeter::PrimarySensor) const override;
    void setRange(short index, Colorimeter::SensorId sensor = Colorimeter::PrimarySensor) override;
    short maximumRangeIndex(Colorimeter::SensorId sensor
                            = Colorimeter::PrimarySensor) const override;
    bool supportsMaximumRangeExposure(Colorimeter::SensorId
                                      = Colorimeter::PrimarySensor) const override
    {
        return false;
    }
    double maximumRangeExposureLimit(Colorimeter::SensorId
                                     = Colorimeter::PrimarySensor) const override
    {
        return 0.0;
    }
    void setMaximumRangeExposureLimit(double,
                                      Colorimeter::SensorId = Colorimeter::PrimarySensor) override
    { }
    short speedCount() const override;
    QString speedName(short index) const override;
    short currentSpeed() const override;
    void setSpeed(short index) override;

    // Measurement settings of the setup and limits of the configuration.
    Colorimeter::ColorimeterMode colorimeterMode() const override;
    void setColorimeterMode(Colorimeter::ColorimeterMode mode) override;
    Colorimeter::RangeMode rangeMode(Colorimeter::SensorId sensor
                                     = Colorimeter::PrimarySensor) const override;
    void setRangeMode(Colorimeter::RangeMode mode,
                      Colorimeter::SensorId sensor = Colorimeter::PrimarySensor) override;
    Colorimeter::ViewShutterMode viewShutterMode() const override;
    void setViewShutterMode(Colorimeter::ViewShutterMode) override { }
    Colorimeter::MeasureShutterMode measureShutterMode() const override
    {
        return Colorimeter::NoMeasureShutterMode;
    }
    void setMeasureShutterMode(Colorimeter::MeasureShutterMode) override { }
    Colorimeter::SyncMode syncMode() const override;
    void setSyncMode(Colorimeter::SyncMode mode) override;
    double syncFrequency() const override;
    void setSyncFrequency(double frequency) override;
    double minimumSyncFrequency() const override;
    double maximumSyncFrequency() const override;
    bool supportsAutoSync() const override;
    short average() const override;
    void setAverage(short average) override;
    short minimumAverage() const override;
    short maximumAverage() const override;
    double exposure(Colorimeter::FilterType filter,
                    Colorimeter::SensorId sensor = Colorimeter::PrimarySensor) const override;
    void setExposure(Colorimeter::FilterType filter, double exposure,
                     Colorimeter::SensorId sensor = Colorimeter::PrimarySensor) override;
    double exposure(Colorimeter::SensorId sensor = Colorimeter::PrimarySensor) const override;
    void setExposure(double exposure,
                     Colorimeter::SensorId sensor = Colorimeter::PrimarySensor) override;
    double minimumExposure(Colorimeter::SensorId sensor
                           = Colorimeter::PrimarySensor) const override;
    double maximumExposure(Colorimeter::SensorId sensor
                           = Colorimeter::PrimarySensor) const override;
    bool supportsMaximumAdaptiveExposure() const override;
    double maximumAdaptiveExposure(Colorimeter::SensorId sensor
                                   = Colorimeter::PrimarySensor) const override;
    void setMaximumAdaptiveExposure(double exposure,
                                    Colorimeter::SensorId sensor
                                    = Colorimeter::PrimarySensor) override;
    Colorimeter::ExposureMode exposureMode(Colorimeter::SensorId sensor
                                           = Colorimeter::PrimarySensor) const override;
    void setExposureMode(Colorimeter::ExposureMode mode,
                         Colorimeter::SensorId sensor = Colorimeter::PrimarySensor) override;
    Colorimeter::SensorHeaterMode sensorHeaterMode() const override;
    void setSensorHeaterMode(Colorimeter::SensorHeaterMode mode) override;
    bool meterEmulationEnabled() const override;
    bool supportsUserCorrection() const override;
    Colorimeter::UserCorrectionMode userCorrectionMode() const override;
    void setUserCorrectionMode(Colorimeter::UserCorrectionMode mode) override;
    unsigned short supportedMatrixVersion() const override;

    // Corrections the instrument applies to its readings: sensitivity,
    // emulation and temporal settings of the setup, matrix and match
    // corrections, spectral-match corrections and the overall factor
    // (kvcolorimetercorrections.cpp).
    Colorimeter::SensitivityMode sensitivityMode() const override;
    void setSensitivityMode(Colorimeter::SensitivityMode mode) override;
    Colorimeter::MeterEmulation meterEmulation() const override;
    void setMeterEmulation(Colorimeter::MeterEmulation emulation) override;
    QString meterEmulationDescription(Colorimeter::MeterEmulation emulation) const override;
    Colorimeter::TemporalMode temporalMode() const override;
    void setTemporalMode(Colorimeter::TemporalMode mode) override;
    double temporalSamplingRate() const override;
    void setTemporalSamplingRate(double rate) override;
    double minimumTemporalSamplingRate() const override;
    double maximumTemporalSamplingRate() const override;
    short temporalSampleCount() const override { return 0; }
    void setTemporalSampleCount(short) override { }
    short minimumTemporalSampleCount() const override { return 0; }
    short maximumTemporalSampleCount() const override { return 0; }
    Colorimeter::TemporalFilterMode temporalFilterMode() const override;
    void setTemporalFilterMode(Colorimeter::TemporalFilterMode mode) override;
    double maximumFlickerSearchFrequency() const override;
    void setMaximumFlickerSearchFrequency(double frequency) override;
    QList<QSharedPointer<Spectrane::RMatrix>> matrixCorrections(short accessory) const override;
    void setMatrixCorrections(short accessory,
                              QList<QSharedPointer<Spectrane::RMatrix>> const &matrices) override;
    short matrixCorrectionCount(short accessory) const override;
    QSharedPointer<Spectrane::RMatrix> matrixCorrection(short accessory,
                                                        short index) const override;
    void setMatrixCorrection(short accessory, short index,
                             Spectrane::RMatrix const &matrix) override;
    short currentMatrixCorrection(short accessory) const override;
    void setMatrixCorrection(short accessory, short index) const override;
    short maximumMatrixCorrectionCount() const override { return 20; }
    short maximumMatrixNameLength() const override { return 26; }
    short matchCorrectionCount(short accessory) const override;
    short currentMatchCorrection(short accessory) const override;
    void setMatchCorrection(short accessory, short index) const override;
    short maximumMatchCorrectionCount() const override;
    QList<QSharedPointer<Spectrane::MatchCorrection>>
    matchCorrections(short accessory) const override;
    void
    setMatchCorrections(short accessory,
                        QList<QSharedPointer<Spectrane::MatchCorrection>> const &list) override;
    QSharedPointer<Spectrane::MatchCorrection> matchCorrection(short accessory,
                                                               short index) const override;
    void setMatchCorrection(short accessory, short index,
                            Spectrane::MatchCorrection const &correction) override;
    QList<QSharedPointer<Spectrane::SpectralMatchCorrection>>
    spectralMatchCorrections(short accessory) const override;
    void setSpectralMatchCorrections(
        short accessory,
        QList<QSharedPointer<Spectrane::SpectralMatchCorrection>> const &list) override;
    QSharedPointer<Spectrane::SpectralMatchCorrection>
    spectralMatchCorrection(short accessory, short index) const override;
    void setSpectralMatchCorrection(short accessory, short index,
                                    Spectrane::SpectralMatchCorrection const &correction) override;
    float overallFactor() const override;
    void setOverallFactor(float factor) override;

    QList<QByteArray> readAfresh(Edited what, short accessory) override;
    QString changedImage() const override;

    // User colour-matching functions (CIE data blocks 7 to 15) and the
    // reference CIE data blocks 0 to 18.
    bool supportsUserColorMatchingFunctions() const override;
    Spectrane::ColorMatchingFunction
    colorMatchingFunction(Colorimeter::ColorMatchingFunctionTableType) const override
    {
        return {};
    }
    QString colorMatchingFunctionName(Colorimeter::ColorMatchingFunctionTableType) const override
    {
        return {};
    }
    short maximumUserColorMatchingFunctions() const override;
    QString userColorMatchingFunctionName(short index) const override;
    Spectrane::ColorMatchingFunction userColorMatchingFunction(short index) const override;
    void setUserColorMatchingFunctionName(short, QString const &) override { }
    void setUserColorMatchingFunction(short index,
                                      Spectrane::ColorMatchingFunction const &function) override;
    QList<Spectrane::ColorMatchingFunction> userColorMatchingFunctions() const override;
    short referenceCIEDataCount() const override { return 19; }
    QSharedPointer<Colorimeter::ICIEData> referenceCIEData(short index) const override;
    void setReferenceCIEData(short index, QSharedPointer<Colorimeter::ICIEData> data) override;

    // The current measurement settings as label and value texts.
    QList<QPair<QString, QString>> setupParameters() const override;

    // The parts of its driver, for what works on them beside the meter (a
    // backup or calibration made apart, a test).
    KVMeterParts &parts() const { return *m_parts; }

private:
    // The connection was lost: announced here, on the meter's own thread.
    void announceLinkLost();
    // The images of what an editor edits, in the order readAfresh() gives
    // them: by their kind (KVImageTransfers::HeldImage) and index.
    QList<QPair<int, short>> editedImages(Edited what, short accessory) const;
    // Writes the image `after` in place of `before` (what the host's record
    // held before the edit) through the editors' one check: only into a
    // meter that still holds what the editor started from.
    // `upload`, when given, writes the bytes in place of the kind's own.
    bool writeEdited(int kind, short index, QByteArray const &before, QByteArray const &after,
                     std::function<bool(QByteArray const &)> upload = {});

    std::unique_ptr<KVMeterParts> const m_parts;
    // What the editors of this meter started from.
    std::unique_ptr<EditedImages> const m_edits;
    // The corrections those editors change, written through m_edits.
    std::unique_ptr<EditedCorrections> const m_corrections;
    // Set by the thread that opens the meter once the opening is whole; read
    // by any thread.
    std::atomic<bool> m_announcedOpen { false };
};

} // namespace Tovani
