// The step of the wavelength calibration: band readings, the measurement
// with its grating fit, the correction it writes and the verification.
#include "kvwavelengthcalibration.h"
#include "spectrallines.h"
#include <colorimeter/icolorimeter.h>
#include <tovani/commands/kvmeterparts.h>
#include <tovani/commit/calibrationsupport.h>
#include <tovani/commit/workedfrom.h>
#include <tovani/corrections/kvwavelengthcorrection.h>
#include <tovani/records/kvconfiguration.h>

#include <colorimeter/ireadings.h>
#include <colorimeter/wavelengthcorrectionband.h>
#include <spectrane/spectra/grating.h>
#include <spectrane/spectra/spectrallines.h>

#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QVariant>

#include <atomic>
#include <cmath>
#include <mutex>

namespace Tovani {
namespace Internal {

// What the last evaluation of a band gave. A band is in one of three states: no entry in the
// results, an entry with a line, or an entry without one. isBandReadingValid() asks for the second
// and isBandLineMissing() for the third; both answer false for a band with no entry.
struct BandResult
{
    // Held so that the band's address, the key, cannot be taken by another.
    QSharedPointer<Colorimeter::WavelengthCorrectionBand> band;
    // Keyed by the CorrectionFields value as an int, the key calculatedData() looks up. A field
    // that was not calculated comes back as an invalid QVariant.
    QMap<int, QVariant> values;
    // The window held a line; without one the values are no measurement.
    bool lineFound = false;
};

class KVWavelengthCalibrationStepPrivate
{
public:
    KVWavelengthCalibrationStep *step = nullptr;
    // Null once the process is gone (a step an editor keeps may outlive it).
    QPointer<KVWavelengthCalibration> process;
    // Shared with whoever passed it to setCorrection(): correct() changes this object in place, so
    // the other holders see the new values too. While it is null, correct() and verify() refuse to
    // run.
    QSharedPointer<KVWavelengthCorrection> correction;
    KVMeterParts *meter = nullptr;
    // The wavelength image of the step's bandwidth as the meter held it
    // when the calibration began.
    WorkedFrom workedFrom;
    // A measurement evaluates the bands on its pool thread while the
    // editor shows them on the main thread.
    mutable std::mutex resultsMutex;
    // Guarded by resultsMutex. The key is the band's address and not its index, so a new band
    // object put at the same index does not inherit the figures of the old one.
    QHash<Colorimeter::WavelengthCorrectionBand const *, BandResult> results;
    // The largest error at the best distance of the last scan. It stays at 100 when nothing was
    // scanned or no distance came below that.
    double maximumWavelengthDifference = 100.0;
    // Non-zero after a failed fit, which keeps correct() from writing the model into the image. It
    // is zero before the first fit as well.
    std::atomic<int> gratingError { 0 };
    // While a measurement aligns, scans and fits, its readings are not yet
    // a set to calibrate from, and the grating model is being rewritten.
    std::atomic<bool> fitting { false };
    // Set by abort(), looked at after each band's measurement, and cleared when measure() or
    // verify() starts.
    std::atomic<bool> abortRequested { false };
};

} // namespace Internal

using namespace Internal;
using Fields = Colorimeter::IWavelengthCalibration;

KVWavelengthCalibrationStep::KVWavelengthCalibrationStep(
    KVWavelengthCalibration *process, KVMeterParts *meter, short apertureId,
    QSharedPointer<Colorimeter::IOpticalElement> aperture, short bandwidthId,
    QSharedPointer<Colorimeter::IOpticalElement> bandwidth)
    : Colorimeter::WavelengthCalibrationStep(process, apertureId, std::move(aperture), bandwidthId,
                                             std::move(bandwidth))
    , d(new KVWavelengthCalibrationStepPrivate)
{
    d->step = this;
    d->process = process;
    d->meter = meter;
}

// Defined here because QScopedPointer needs the complete private class to delete it, and the
// header only declares that class.
KVWavelengthCalibrationStep::~KVWavelengthCalibrationStep() = default;

bool KVWavelengthCalibrationStep::initialize()
{
    Colorimeter::IColorimeter *meter = meterOf(d->meter);
    if (!meter)
        return false;
    if (!meter->isOpen())
        return reportError(d->meter, -300, tr("Meter is unavailable for calibration"));
    if (!d->process || !d->process->updateSetup())
        return false;
    // The process sets up the default aperture; this step measures through
    // the aperture it calibrates (its index in the configuration's list),
    // and the setup the operator sees names it.
    short const aperture = apertureId();
    // An id outside the meter's list keeps the aperture that updateSetup() left: with three
    // apertures, 0 to 2 are accepted, -1 and 3 are not. The signal is sent only when the aperture
    // is switched.
    if (aperture >= 0 && aperture < meter->apertureCount()
        && meter->currentAperture() != aperture) {
        meter->setAperture(aperture);
        emit d->process->setupChanged();
    }
    return true;
}

// The set counts as valid when there is at least one band and each band has a reading with a line.
// A process that is gone counts as having no bands, and a run that is still fitting makes the
// whole set invalid.
bool KVWavelengthCalibrationStep::isReadingValid() const
{
    if (d->fitting.load())
        return false;
    int const count = d->process ? d->process->bandCount() : 0;
    if (count == 0)
        return false;
    for (int i = 0; i < count; ++i) {
        if (!isBandReadingValid(i))
            return false;
    }
    return true;
}

Colorimeter::CorrectionPtr KVWavelengthCalibrationStep::correction()
{
    return d->correction;
}

// The editor is the same object as correction(), so edits made through it are what the correction
// holds.
Colorimeter::CorrectionEditorPtr KVWavelengthCalibrationStep::correctionEditor()
{
    return d->correction;
}

// Slot 0 of the step's readings belongs to the alignment, so band 0 lies in slot 1 and band 6 in
// slot 7. A stored reading is not enough: the band also needs a result with a line.
bool KVWavelengthCalibrationStep::isBandReadingValid(int band) const
{
    if (!isReadingValid(band + 1) || !d->process)
        return false;
    BandPtr const entry = d->process->band(band);
    std::lock_guard<std::mutex> locker(d->resultsMutex);
    // A null band is turned into the end iterator, so the one comparison below covers both an
    // index without a band and a band without a result.
    auto const found = entry ? d->results.constFind(entry.data()) : d->results.constEnd();
    return found != d->results.constEnd() && found->lineFound;
}

bool KVWavelengthCalibrationStep::isBandLineMissing(BandPtr const &band) const
{
    if (!band || !d->process || d->process->indexOfBand(band) < 0)
        return false;
    std::lock_guard<std::mutex> locker(d->resultsMutex);
    auto const found = d->results.constFind(band.data());
    return found != d->results.constEnd() && !found->lineFound;
}

// The list must be in the order of the process's bands: validity is asked by index, while the
// wavelength in the message comes from the list.
bool KVWavelengthCalibrationStep::checkLinesFound(QList<BandPtr> const &bands)
{
    QStringList missing;
    for (int i = 0; i < bands.size(); ++i) {
        // Two decimals are shown, so a band at 587.5 is listed as 587.50; several bands are joined
        // with commas into one message.
        if (!isBandReadingValid(i))
            missing << QString::number(bands.at(i)->peakWavelength(), 'f', 2);
    }
    if (missing.isEmpty())
        return true;
    QString const text = missing.size() == 1
        ? tr("No spectral line was found in the band at %1 nm.")
        : tr("No spectral line was found in the bands at %1 nm.");
    return reportError(d->meter, -302, text.arg(missing.join(QStringLiteral(", "))));
}

QSharedPointer<Meter::IReading> KVWavelengthCalibrationStep::bandReading(int band) const
{
    return reading(band + 1);
}

void KVWavelengthCalibrationStep::setBandReading(int band, QSharedPointer<Meter::IReading> reading)
{
    setReading(band + 1, reading);
}

void KVWavelengthCalibrationStep::emitBandReadingChanged(int band)
{
    emit readingChanged(band + 1);
}

int KVWavelengthCalibrationStep::gratingError() const
{
    return d->gratingError;
}

double KVWavelengthCalibrationStep::maximumWavelengthDifference() const
{
    return d->maximumWavelengthDifference;
}

void KVWavelengthCalibrationStep::setCorrection(QSharedPointer<KVWavelengthCorrection> correction)
{
    d->correction = std::move(correction);
}

QSharedPointer<KVWavelengthCorrection> KVWavelengthCalibrationStep::wavelengthCorrection() const
{
    return d->correction;
}

// Const only for the step itself: the reference is writable, and a caller changes the step's own
// copy through it.
WorkedFrom &KVWavelengthCalibrationStep::workedFrom() const
{
    return d->workedFrom;
}

// The typed getters below read their values through this method. A band the process no longer
// holds gives 0 even if its result is still stored, and so does a band that has no result yet.
QVariant KVWavelengthCalibrationStep::calculatedData(
    Colorimeter::IWavelengthCalibration::CorrectionFields field, BandPtr const &band) const
{
    if (!d->process || d->process->indexOfBand(band) < 0)
        return QVariant(int(0));
    std::lock_guard<std::mutex> locker(d->resultsMutex);
    auto const found = d->results.constFind(band.data());
    if (found == d->results.constEnd())
        return QVariant(int(0));
    return found->values.value(int(field));
}

// The pixel comes from the band itself; the stored result only decides whether it is told, so a
// band that was not evaluated yet gives 0.
int KVWavelengthCalibrationStep::lowerPixel(BandPtr const &band) const
{
    std::lock_guard<std::mutex> locker(d->resultsMutex);
    // The mutex is not recursive, so indexOfBand(), called here while it is held, must not come
    // back to a method of this step that locks it.
    bool const known
        = d->process && d->process->indexOfBand(band) >= 0 && d->results.contains(band.data());
    return known ? short(band->lowerPixel()) : 0;
}

int KVWavelengthCalibrationStep::upperPixel(BandPtr const &band) const
{
    std::lock_guard<std::mutex> locker(d->resultsMutex);
    bool const known
        = d->process && d->process->indexOfBand(band) >= 0 && d->results.contains(band.data());
    return known ? short(band->upperPixel()) : 0;
}

namespace {

// A value that is invalid or does not convert becomes 0, so a field missing from the result reads
// the same as a band without a result.
short toShort(QVariant const &value)
{
    bool ok = false;
    int const number = value.toInt(&ok);
    return ok ? short(number) : short(0);
}

double toDouble(QVariant const &value)
{
    bool ok = false;
    double const number = value.toDouble(&ok);
    return ok ? number : 0.0;
}

} // namespace

int KVWavelengthCalibrationStep::readingCustomLowerPixel(BandPtr const &band) const
{
    return toShort(calculatedData(Fields::ReadingCustomRangeStart, band));
}

int KVWavelengthCalibrationStep::readingCustomUpperPixel(BandPtr const &band) const
{
    return toShort(calculatedData(Fields::ReadingCustomRangeEnd, band));
}

double KVWavelengthCalibrationStep::exposure(BandPtr const &band) const
{
    return exposureOfDescription(exposureDescription(band));
}

QString KVWavelengthCalibrationStep::exposureDescription(BandPtr const &band) const
{
    return calculatedData(Fields::ExposureDescription, band).toString();
}

double KVWavelengthCalibrationStep::measuredCentroid(BandPtr const &band) const
{
    return toDouble(calculatedData(Fields::MeasuredCentroid, band));
}

double KVWavelengthCalibrationStep::calculatedCentroid(BandPtr const &band) const
{
    return toDouble(calculatedData(Fields::CalculatedCentroid, band));
}

double KVWavelengthCalibrationStep::centroidDifference(BandPtr const &band) const
{
    return toDouble(calculatedData(Fields::CentroidDifference, band));
}

double KVWavelengthCalibrationStep::wavelengthDifference(BandPtr const &band) const
{
    return toDouble(calculatedData(Fields::WavelengthDifference, band));
}

double KVWavelengthCalibrationStep::calculatedBandwidth(BandPtr const &band) const
{
    return toDouble(calculatedData(Fields::Bandwidth, band));
}

// The evaluation runs before the lock is taken, so a thread that shows the bands waits only while
// the result is stored.
void KVWavelengthCalibrationStep::evaluateBand(QVector<float> const &map, BandPtr const &band,
                                               QSharedPointer<Meter::IReading> const &reading)
{
    if (!band)
        return;
    bool lineFound = false;
    QMap<int, QVariant> values
        = Tovani::evaluateBand(map, band->lowerPixel(), band->upperPixel(), band->peakWavelength(),
                               pixelRange(), reading.data(), &lineFound);
    std::lock_guard<std::mutex> locker(d->resultsMutex);
    // Without values the former entry is dropped as well; otherwise the band would go on showing
    // the figures of an earlier reading.
    if (values.isEmpty()) {
        d->results.remove(band.data());
        return;
    }
    // This replaces an earlier entry of the band, which is how the evaluation after the fit takes
    // the place of the one made while measuring.
    d->results.insert(band.data(), BandResult { band, values, lineFound });
}

QVector<int> KVWavelengthCalibrationStep::bandPixels(BandPtr const &band) const
{
    int const index = d->process ? d->process->indexOfBand(band) : -1;
    {
        // The lock covers the lookup alone and is released before the reading is fetched.
        std::lock_guard<std::mutex> locker(d->resultsMutex);
        if (index < 0 || !d->results.contains(band.data()))
            return QVector<int>();
    }
    Meter::IReadingPtr const stored = reading(index + 1);
    return differencePixels(dynamic_cast<Colorimeter::IColorimeterReading *>(stored.data()));
}

// A band without a result is not skipped: it adds the centroid of an empty pixel list. The vector
// thus keeps one entry per band, and each index still matches the band's wavelength.
QVector<double> KVWavelengthCalibrationStep::measuredLineCentroids() const
{
    QVector<double> centroids;
    if (!d->process)
        return centroids;
    for (BandPtr const &band : d->process->bands())
        centroids.append(Spectrane::halfAreaCentroid(bandPixels(band), band->lowerPixel(),
                                                     band->upperPixel(), pixelRange()));
    return centroids;
}

// The exchange returns the former value, so the first request gives true and a second one gives
// false until the next run clears the flag.
bool KVWavelengthCalibrationStep::abort()
{
    return !d->abortRequested.exchange(true);
}

// Each stage builds on the one before: the alignment places the model on the sensor, the band
// readings give the line centroids, the scan picks a grating distance from them, and the fit
// refines the centre wavelengths at that distance. The image is not touched here; correct() writes
// it.
bool KVWavelengthCalibrationStep::measure()
{
    d->abortRequested = false;
    initialize();
    QList<BandPtr> const bands = d->process ? d->process->bands() : QList<BandPtr>();
    if (bands.isEmpty())
        return reportError(d->meter, -306, tr("Wavelength bands are not set"));
    double const minimum = minimumGratingDistance();
    double const maximum = maximumGratingDistance();
    double const increment = gratingDistanceIncrement();
    // A scan that does not advance would never end.
    if (maximum > minimum && !(increment > 0.0))
        return reportError(d->meter, -305, tr("Invalid grating distance increment"));
    Colorimeter::IColorimeter *meter = meterOf(d->meter);
    if (!meter)
        return false;
    // Each run finds its own best fit.
    d->maximumWavelengthDifference = 100.0;
    // Lowers the flag on every way out, such as the early return after a failed measurement.
    // endFit() lowers it sooner, when listeners have to be told while measure() is still running.
    struct FittingFlag
    {
        std::atomic<bool> &flag;
        explicit FittingFlag(std::atomic<bool> &f)
            : flag(f)
        {
            flag = true;
        }
        ~FittingFlag() { flag = false; }
    } const fittingNow(d->fitting);

    // The alignment goes first because the bands are evaluated with the model it sets up. It uses
    // the minimum, the distance the scan starts from.
    if (!measureAlignment(*meter, minimum) || !measureBands(*meter, bands))
        return false;
    // A window without its line gives a centroid and a width that are no
    // measurement; fitting the grating to them would calibrate the meter
    // to noise.
    if (!checkLinesFound(bands)) {
        endFit(bands.size());
        return false;
    }

    Spectrane::Grating *model = grating();
    QString warning;
    // The scan leaves the model at the last distance it tried, so the chosen one is set again and
    // the grating recalculated before the fit. With equal limits there is no scan and the minimum
    // is used.
    model->setGratingDistance(
        maximum > minimum ? bestGratingDistance(bands, minimum, maximum, increment) : minimum);
    d->gratingError = model->gratt_600(warning);
    if (d->gratingError != 0) {
        // The bands are told again once the fit is over, so that what shows
        // them also shows why the fit failed.
        endFit(bands.size());
        return reportError(d->meter, -302, tr("Unable to find spectral line."));
    }
    fitToLines(bands);
    endFit(bands.size());
    // fitToLines() evaluated each band anew and replaced the line flags checked before the scan,
    // so they are checked once more.
    return checkLinesFound(bands);
}

bool KVWavelengthCalibrationStep::measureAlignment(Colorimeter::IColorimeter &meter,
                                                   double distance)
{
    Spectrane::Grating *model = grating();
    QString warning;
    setGratingDistance(distance);
    // Back to the default pixel, so that a repeated run starts from the same place and not from
    // the centroid an earlier run measured.
    setAlignmentWavelengthCenterPixelIndex(defaultAlignmentWavelengthCenterPixelIndex());
    model->gratt_600(warning);

    if (!meter.measure())
        return false;
    Meter::IReadingPtr const alignment = meter.reading();
    double const centre = model->alignmentWavelengthCenterPixelIndex();
    QVector<int> const alignmentPixels
        = differencePixels(dynamic_cast<Colorimeter::IColorimeterReading *>(alignment.data()));
    // The line is looked for eight pixels either side of the model's pixel, with the limits cut to
    // whole pixels: a centre of 100.6 gives the window 92 to 108.
    model->setAlignmentWavelengthCenterPixelIndex(Spectrane::halfAreaCentroid(
        alignmentPixels, int(centre - 8.0), int(centre + 8.0), pixelRange()));
    setReading(0, alignment);
    return true;
}

bool KVWavelengthCalibrationStep::measureBands(Colorimeter::IColorimeter &meter,
                                               QList<BandPtr> const &bands)
{
    // Taken once, so that all bands are judged by the same map. These figures are provisional:
    // after the fit, fitToLines() evaluates the same readings against the fitted map.
    QVector<float> const theoretical = centerWavelengths();
    for (int i = 0; i < bands.size(); ++i) {
        bool const measured = meter.measure();
        if (measured) {
            Meter::IReadingPtr const reading = meter.reading();
            // The result is stored before the reading, so whoever reacts to the new reading finds
            // the figures that belong to it.
            evaluateBand(theoretical, bands.at(i), reading);
            setBandReading(i, reading);
        }
        // Tested before the failure, so that a measurement that failed during an abort is reported
        // as aborted. A reading that was finished by then is kept.
        if (d->abortRequested)
            return reportError(d->meter, -301, tr("Calibration aborted by user."));
        if (!measured)
            return false;
    }
    return true;
}

// Tries each distance from the minimum up to, but not including, the maximum and keeps the one
// with the smallest largest error. From 10.0 to 10.5 in steps of 0.25 it tries 10.0 and 10.25;
// with errors of 0.8 and 0.3 it returns 10.25. On a tie the earlier distance stays, and if no
// error is below 100 the minimum is returned.
double KVWavelengthCalibrationStep::bestGratingDistance(QList<BandPtr> const &bands, double minimum,
                                                        double maximum, double increment)
{
    Spectrane::Grating *model = grating();
    QString warning;
    double chosen = minimum;
    // The lines lie where they were measured whatever the distance tried.
    QVector<double> const lineCentroids = measuredLineCentroids();
    QVector<double> lineWavelengths;
    for (BandPtr const &band : bands)
        lineWavelengths.append(band->peakWavelength());
    float best = 100.0f;
    for (double distance = minimum; distance < maximum; distance = distance + increment) {
        model->setGratingDistance(distance);
        model->gratt_600(warning);
        // Centroids and wavelengths are paired by index, so both vectors must follow the same band
        // order.
        float const error
            = largestWavelengthError(model->centerWavelengths(), lineCentroids, lineWavelengths);
        if (error < best) {
            chosen = model->gratingDistance();
            best = error;
            d->maximumWavelengthDifference = error;
        }
    }
    return chosen;
}

// The centroids are taken from the stored readings, so nothing is measured again; bands and
// readings are paired by index.
void KVWavelengthCalibrationStep::fitToLines(QList<BandPtr> const &bands)
{
    Spectrane::Grating *model = grating();
    QVector<double> centroids, wavelengths;
    for (int j = 0; j < bands.size(); ++j) {
        Meter::IReadingPtr const stored = bandReading(j);
        QVector<int> const pixels
            = differencePixels(dynamic_cast<Colorimeter::IColorimeterReading *>(stored.data()));
        centroids.append(Spectrane::halfAreaCentroid(pixels, bands.at(j)->lowerPixel(),
                                                     bands.at(j)->upperPixel(), pixelRange()));
        wavelengths.append(bands.at(j)->peakWavelength());
    }
    // A non-zero result stays in gratingError, and correct() then refuses to write the model.
    d->gratingError = model->updateCenterWavelengths(centroids, wavelengths);

    QVector<float> const fitted = model->calculatedCenterWavelengths();
    for (int j = 0; j < bands.size(); ++j)
        evaluateBand(fitted, bands.at(j), bandReading(j));
}

void KVWavelengthCalibrationStep::endFit(int bands)
{
    // Lowered before the signals go out: a listener that asks isReadingValid() in response would
    // otherwise still be told that the set is invalid.
    d->fitting = false;
    for (int j = 0; j < bands; ++j)
        emitBandReadingChanged(j);
}

bool KVWavelengthCalibrationStep::correct()
{
    KVConfiguration *configuration = d->meter ? d->meter->session().config() : nullptr;
    Spectrane::Grating *model = grating();
    // A fit that failed leaves a map that is not the instrument's.
    if (!configuration || configuration->isEmpty() || !d->correction || d->gratingError != 0)
        return false;
    // Run on the fitted wavelengths before the image is touched. If it fails, the correction keeps
    // its former contents.
    if (model->calculate_vmap(model->calculatedCenterWavelengths()) != 0)
        return false;
    Colorimeter::SensorId const primary = Colorimeter::PrimarySensor;
    KVWavelengthCorrection &image = *d->correction;
    image.setSerialNumber(configuration->serialNumber());
    image.setModel(configuration->model());
    image.setCalibrationID(1);
    image.setAccessoryID(1);
    image.setLampID(1);
    image.setNominalStartWavelength(configuration->nominalStartWavelength(primary));
    image.setNominalEndWavelength(configuration->nominalEndWavelength(primary));
    image.setNominalWavelengthDelta(configuration->nominalWavelengthDelta(primary));
    // Read back from the image after both limits were set above; limits of 380 and 780 give a
    // centre of 580.
    double const start = image.nominalStartWavelength();
    double const end = image.nominalEndWavelength();
    image.setCenterWavelength(float(start + (end - start) * 0.5));
    image.setSensorElements(configuration->sensorElements(primary));
    image.setPixelCount(configuration->pixelCount(primary));
    // The usable range, the wavelength map, the coefficients and the start pixels all come from
    // the same fitted model and belong together; the nominal figures above come from the meter's
    // configuration.
    image.setFirstUsablePixel(model->calculatedLowerPixel());
    image.setLastUsablePixel(model->calculatedUpperPixel());
    image.setCenterWavelengthMap(model->calculatedCenterWavelengths());
    image.setVirtualPixelMapCoefficients(model->virtualCoefficients());
    image.setStartPixelMap(model->startPixels());
    image.setTimeStamp(CalibrationClock::now());
    return true;
}

// Unlike measure(), this takes no alignment reading and leaves the grating model alone: the bands
// are evaluated against the map stored in the correction. The new readings and results replace
// those of the calibration in the same slots.
bool KVWavelengthCalibrationStep::verify()
{
    d->abortRequested = false;
    Colorimeter::IColorimeter *meter = meterOf(d->meter);
    if (!meter)
        return false;
    if (!meter->isOpen())
        return reportError(d->meter, -300, tr("Meter is unavailable for calibration"));
    if (!d->correction)
        return reportError(d->meter, -303, tr("Correction is not set"));
    QList<BandPtr> const bands = d->process ? d->process->bands() : QList<BandPtr>();
    if (bands.isEmpty())
        return reportError(d->meter, -306, tr("Wavelength bands are not set"));
    // The lines are verified through the aperture the step stands for, as
    // measure() calibrates them.
    initialize();
    short const pixels[2] = { 0, sensorElements() };
    QVector<float> const map = d->correction->centerWavelengthMap();
    for (int i = 0; i < bands.size(); ++i) {
        // Measured through the reading guard with the pixel limits above, where measure() asks the
        // meter directly.
        bool const measured = d->meter->readings().guardedMeasure(pixels);
        if (measured) {
            Meter::IReadingPtr const reading = meter->reading();
            evaluateBand(map, bands.at(i), reading);
            setBandReading(i, reading);
        }
        if (d->abortRequested)
            return reportError(d->meter, -301, tr("Calibration aborted by user."));
        if (!measured)
            return false;
    }
    return checkLinesFound(bands);
}

} // namespace Tovani
