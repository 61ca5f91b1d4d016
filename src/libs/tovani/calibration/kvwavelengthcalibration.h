#pragma once

#include "kvcalibrationbase.h"

#include <colorimeter/calibrationsteps.h>

#include <QScopedPointer>

class QTextStream;
class QVariant;

namespace Tovani {

class KVColorimeter;
class KVWavelengthCorrection;

class WorkedFrom;

namespace Internal {
class KVWavelengthCalibrationPrivate;
class KVWavelengthCalibrationStepPrivate;
} // namespace Internal

// The wavelength calibration of a spectroradiometer: the spectral-line bands
// of the model, one step per aperture and bandwidth with the model's grating
// presets, and the upload of the new wavelength correction.
class KVWavelengthCalibration : public KVCalibrationBase<Colorimeter::IWavelengthCalibration>
{
    Q_OBJECT

public:
    KVWavelengthCalibration(KVCalibrationBundle *bundle, KVMeterParts *meter);
    ~KVWavelengthCalibration() override;

    // The calibration (mode 0) or verification (mode 1) report.
    bool log(QIODevice &device, QList<Meter::CalibrationStepPtr> const &steps,
             Colorimeter::CalibrationMode mode) override;

    bool allowAnyWavelength() const override;
    // Appends a band; refused once the table holds maximumBandCount() bands.
    bool registerBand(short lowerPixel, short upperPixel, double peakWavelength) override;
    QSharedPointer<Colorimeter::WavelengthCorrectionBand> band(int index) override;
    QList<QSharedPointer<Colorimeter::WavelengthCorrectionBand>> bands() const override;
    bool setBand(int index, Colorimeter::WavelengthCorrectionBand const &band) override;
    int bandCount() const override;
    int
    indexOfBand(QSharedPointer<Colorimeter::WavelengthCorrectionBand> const &band) const override;
    void clearBands() override;
    int maximumBandCount() const override;
    bool updateSetup() override;

    // True with or without a bundle.
    bool isCalibrationSupported() const override;
    bool isVerificationSupported() const override;
    bool isCalibrationInterdependentBetweenSteps() const override;
    bool timeStampAvailable(Meter::CalibrationStepPtr const &step) const override;
    bool verifyBand(short lowerPixel, short upperPixel) const;
    void limitBandToBoundaries(short &lowerPixel, short &upperPixel) const;
    bool initialize() override;
    bool initialize(Meter::CalibrationStepPtr const &step) override;
    bool resetData() override;
    bool measure(Meter::CalibrationStepPtr const &step, int index) override;
    bool abort(Meter::CalibrationStepPtr const &step) override;
    bool canAbort(Meter::CalibrationStepPtr const &step) const override;
    bool verify(Meter::CalibrationStepPtr const &step, int index) override;

protected:
    bool stageCalibration(Meter::CalibrationStepPtr const &step, CalibrationStage &stage) override;

private:
    void configureStep(Meter::CalibrationStepPtr const &step,
                       QSharedPointer<KVWavelengthCorrection> const &correction);
    // The end of a verification report: each step's verdict in words, then
    // the verification's, failed when any step failed.
    void writeVerificationVerdict(QTextStream &out, QList<Meter::CalibrationStepPtr> const &steps);

    QScopedPointer<Internal::KVWavelengthCalibrationPrivate> d;
};

// One aperture and bandwidth of the wavelength calibration: the alignment
// and band readings, the grating fit and the per-band evaluation, and the
// correction image it writes.
class KVWavelengthCalibrationStep : public Colorimeter::WavelengthCalibrationStep
{
    Q_OBJECT

public:
    KVWavelengthCalibrationStep(KVWavelengthCalibration *process, KVMeterParts *meter,
                                short apertureId,
                                QSharedPointer<Colorimeter::IOpticalElement> aperture,
                                short bandwidthId,
                                QSharedPointer<Colorimeter::IOpticalElement> bandwidth);
    ~KVWavelengthCalibrationStep() override;

    bool initialize() override;
    bool supportsReadings() const override { return true; }
    bool supportsReference() const override { return false; }
    bool isReadingValid() const override;
    using Colorimeter::WavelengthCalibrationStep::isReadingValid;
    Colorimeter::CorrectionPtr correction() override;
    Colorimeter::CorrectionEditorPtr correctionEditor() override;
    // A reading that holds the band's line: one with a width at half its
    // peak.
    bool isBandReadingValid(int band) const override;
    // The band has results, but no line was found in its window.
    bool isBandLineMissing(BandPtr const &band) const;
    QSharedPointer<Meter::IReading> bandReading(int band) const override;
    void setBandReading(int band, QSharedPointer<Meter::IReading> reading) override;
    int gratingError() const override;
    int lowerPixel(BandPtr const &band) const override;
    int upperPixel(BandPtr const &band) const override;
    int readingCustomLowerPixel(BandPtr const &band) const override;
    int readingCustomUpperPixel(BandPtr const &band) const override;
    // The number the band's exposure description begins with.
    double exposure(BandPtr const &band) const override;
    QString exposureDescription(BandPtr const &band) const override;
    double measuredCentroid(BandPtr const &band) const override;
    double calculatedCentroid(BandPtr const &band) const override;
    double centroidDifference(BandPtr const &band) const override;
    double wavelengthDifference(BandPtr const &band) const override;
    double calculatedBandwidth(BandPtr const &band) const override;
    virtual QVariant calculatedData(Colorimeter::IWavelengthCalibration::CorrectionFields field,
                                    BandPtr const &band) const;
    virtual double maximumWavelengthDifference() const;

    void setCorrection(QSharedPointer<KVWavelengthCorrection> correction);
    QSharedPointer<KVWavelengthCorrection> wavelengthCorrection() const;
    // The image of the step's bandwidth the calibration began from.
    WorkedFrom &workedFrom() const;
    void emitBandReadingChanged(int band);
    // Aligns, measures every band, fits the grating and evaluates the bands.
    bool measure();
    // Asks a running measure() or verify() to stop after its current band;
    // false when a request is pending already.
    bool abort();
    // Writes the fitted model into the correction image.
    bool correct();
    // Measures every band again against the correction the meter holds.
    bool verify();

private:
    void evaluateBand(QVector<float> const &map, BandPtr const &band,
                      QSharedPointer<Meter::IReading> const &reading);
    QVector<int> bandPixels(BandPtr const &band) const;
    float maximumWavelengthError(QVector<float> const &map) const;
    // Reports the bands whose line was not found; true when there are none.
    bool checkLinesFound(QList<BandPtr> const &bands);
    // The measured centroid of each band's line, in the order of the bands.
    QVector<double> measuredLineCentroids() const;
    // Measures at the scan's first grating distance and centres the model's
    // alignment pixel on the line there; false when the meter did not measure.
    bool measureAlignment(Colorimeter::IColorimeter &meter, double distance);
    // Takes a reading per band and evaluates it against the model's map;
    // false (said when aborted) when one was not taken.
    bool measureBands(Colorimeter::IColorimeter &meter, QList<BandPtr> const &bands);
    // The distance of the scan whose map puts the measured lines nearest
    // their wavelengths.
    double bestGratingDistance(QList<BandPtr> const &bands, double minimum, double maximum,
                               double increment);
    // Fits the model's centre wavelengths to the bands' measured lines and
    // evaluates the bands against the fitted map.
    void fitToLines(QList<BandPtr> const &bands);
    // The fit is over: what shows the bands is told of each again.
    void endFit(int bands);

    QScopedPointer<Internal::KVWavelengthCalibrationStepPrivate> d;
};

} // namespace Tovani
