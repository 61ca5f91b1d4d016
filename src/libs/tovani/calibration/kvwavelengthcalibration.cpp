/*
 * Calibrates and verifies the pixel-to-wavelength map of a meter from the helium lines it sees.
 * Initialize builds the line windows and a step for each pairing of aperture and bandwidth, and
 * configureStep gives each step its grating geometry and correction. Measure and verify hand over
 * to the step; stageCalibration then fits the correction and queues its image for writing, and log
 * prints the outcome. Steps of one bandwidth share one correction, so a fit made through one
 * aperture also changes what the others work with. Initialize has to succeed first, since it makes
 * both bands and steps.
 */
#include "kvwavelengthcalibration.h"

#include "spectrallines.h"
#include <colorimeter/icolorimeter.h>
#include <tovani/commands/kvmeterparts.h>
#include <tovani/commit/calibrationstage.h>
#include <tovani/commit/calibrationsupport.h>
#include <tovani/commit/workedfrom.h>
#include <tovani/corrections/kvwavelengthcorrection.h>
#include <tovani/records/kvconfiguration.h>
#include <tovani/records/kvsetup.h>

#include <colorimeter/checkverdict.h>
#include <colorimeter/iopticalelement.h>
#include <colorimeter/ireadings.h>
#include <colorimeter/wavelengthcorrectionband.h>
#include <spectrane/maths/fixedtext.h>
#include <spectrane/spectra/emissionlines.h>
#include <spectrane/spectra/grating.h>

#include <QIODevice>
#include <QStringList>
#include <QTextStream>

namespace Tovani {
namespace Internal {

// The bands are held by shared pointer and recognised by address, not by content: indexOfBand
// finds a band only through the very object stored here.
class KVWavelengthCalibrationPrivate
{
public:
    QList<QSharedPointer<Colorimeter::WavelengthCorrectionBand>> bands;
};

namespace {

// The window of each helium line, in the order of Spectrane::heliumLines().
struct BandRow
{
    // First and last pixel of the window for each of the two models, both for the same line.
    short kv550Lower, kv550Upper, kv610Lower, kv610Upper;
};

// Initialize indexes this table by the position of the line, so it needs a row for each entry of
// heliumLines(), in the same order. Its seven rows just fill maximumBandCount().
constexpr BandRow BandTable[] = {
    { 7, 37, 12, 42 },      { 48, 68, 82, 112 },    { 72, 102, 147, 177 },  { 115, 152, 250, 280 },
    { 165, 185, 346, 376 }, { 185, 220, 392, 419 }, { 225, 256, 450, 510 },
};

struct GratingPreset
{
    // The starting distance lies midway between its limits in both presets: 23.5 between 22.0 and
    // 25.0, and 49.0 between 47.5 and 50.5.
    double distance, minimumDistance, maximumDistance, centrePixel;
    int pixelRange;
};

constexpr GratingPreset KV550Preset { 23.5, 22.0, 25.0, 130.0, 3 };
constexpr GratingPreset KV610Preset { 49.0, 47.5, 50.5, 266.0, 5 };

QString wavelengthCalibrationRight(QString const &text, int width)
{
    // Text longer than the width is not cut, so an oversized value pushes the rest of its row to
    // the right instead of losing digits.
    return text.rightJustified(width, QLatin1Char(' '));
}

// A difference that rounds to zero is "0.000", not "-0.000".
QString wavelengthCalibrationFixed(double value, int decimals)
{
    return Spectrane::fixedText(value, decimals);
}

// The aperture the step's bands were measured through, as their readings
// name it; the step's own before it has any.
QString measuredAperture(Colorimeter::IColorimeter const &meter,
                         KVWavelengthCalibrationStep const &step, int bands)
{
    // The first band whose reading names an aperture decides. A missing reading, or one of another
    // type, makes the cast give null and is passed over.
    for (int i = 0; i < bands; ++i) {
        auto const *reading
            = dynamic_cast<Colorimeter::IColorimeterReading const *>(step.bandReading(i).data());
        if (reading && !reading->aperture().isEmpty())
            return reading->aperture();
    }
    return meter.apertureName(step.apertureId());
}

} // namespace
} // namespace Internal

using namespace Internal;
using BandPtr = QSharedPointer<Colorimeter::WavelengthCorrectionBand>;

KVWavelengthCalibration::KVWavelengthCalibration(KVCalibrationBundle *bundle, KVMeterParts *meter)
    : KVCalibrationBase(bundle, meter, QStringLiteral("WavCal%1%2.txt"), Commit::BoundToMeter)
    , d(new KVWavelengthCalibrationPrivate)
{
    followMeter();
}

KVWavelengthCalibration::~KVWavelengthCalibration() = default;

bool KVWavelengthCalibration::allowAnyWavelength() const
{
    return false;
}

bool KVWavelengthCalibration::registerBand(short lowerPixel, short upperPixel,
                                           double peakWavelength)
{
    // The band table of the meter has room for seven bands; an eighth would
    // be measured and fitted like the others but never reported or kept.
    if (d->bands.size() >= maximumBandCount())
        return false;
    // The pixels are stored as given. Unlike setBand, this does not put them through verifyBand,
    // so the caller answers for a window that fits the sensor.
    d->bands.append(BandPtr(
        new Colorimeter::WavelengthCorrectionBand(lowerPixel, upperPixel, peakWavelength, true)));
    return true;
}

BandPtr KVWavelengthCalibration::band(int index)
{
    // An index out of range gives a null pointer, which indexOfBand in turn answers with -1.
    return index >= 0 && index < d->bands.size() ? d->bands.at(index) : BandPtr();
}

QList<BandPtr> KVWavelengthCalibration::bands() const
{
    // The list is a copy but its pointers are shared: adding or removing entries leaves the
    // calibration alone, while changing a band through them changes it here too.
    return d->bands;
}

bool KVWavelengthCalibration::setBand(int index, Colorimeter::WavelengthCorrectionBand const &band)
{
    if (index < 0 || index >= d->bands.size()
        || !verifyBand(short(band.lowerPixel()), short(band.upperPixel())))
        return false;
    // The entry is replaced by a new object rather than overwritten. A pointer obtained earlier
    // keeps the old band, and indexOfBand returns -1 for it from now on.
    d->bands[index] = BandPtr(new Colorimeter::WavelengthCorrectionBand(band));
    return true;
}

int KVWavelengthCalibration::bandCount() const
{
    return d->bands.size();
}

int KVWavelengthCalibration::indexOfBand(BandPtr const &band) const
{
    if (!band)
        return -1;
    for (int i = 0; i < d->bands.size(); ++i) {
        if (d->bands.at(i).data() == band.data())
            return i;
    }
    return -1;
}

void KVWavelengthCalibration::clearBands()
{
    // Only the list's references go; a band that someone else still holds lives on, no longer part
    // of the calibration.
    d->bands.clear();
}

int KVWavelengthCalibration::maximumBandCount() const
{
    // The limit that registerBand enforces; the rows of BandTable must not outnumber it.
    return 7;
}

bool KVWavelengthCalibration::updateSetup()
{
    KVSetup *setup = layer() ? layer()->session().setup() : nullptr;
    KVConfiguration *configuration = layer() ? layer()->session().config() : nullptr;
    // Checked before the first setter, so a refusal leaves the setup wholly unchanged instead of
    // half filled.
    if (!setup || !configuration || configuration->isEmpty())
        return false;
    Colorimeter::SensorId const primary = Colorimeter::PrimarySensor;
    setup->setApertureId(configuration->defaultApertureId());
    // The configuration supplies the aperture and primary accessory; the settings below are fixed,
    // apart from the sync frequency, so that measurements do not depend on what the user had
    // chosen before.
    setup->setPrimaryAccessoryId(configuration->defaultPrimaryAccessoryId());
    setup->clearAddonAccessories();
    setup->setSpeedId(0);
    setup->setRangeId(0, primary);
    setup->setExposureMode(Colorimeter::AutomaticExposure, primary);
    setup->setAverage(1);
    setup->setEnergyMode(Colorimeter::EnergyMode0);
    setup->setTriggerMode(Colorimeter::InternalTrigger);
    setup->setSyncMode(Colorimeter::UserSync);
    setup->setSyncFrequency(syncFrequency());
    setup->setViewShutterMode(Colorimeter::ViewShutterClosed);
    // Emitted once, after the last setter, so that listeners find the complete setup.
    emit setupChanged();
    return true;
}

bool KVWavelengthCalibration::isCalibrationSupported() const
{
    return true;
}
bool KVWavelengthCalibration::isVerificationSupported() const
{
    return true;
}
bool KVWavelengthCalibration::isCalibrationInterdependentBetweenSteps() const
{
    // Steps that differ only in aperture share one correction, so calibrating one of them alters
    // the map the others use.
    return true;
}
bool KVWavelengthCalibration::timeStampAvailable(Meter::CalibrationStepPtr const &) const
{
    return true;
}
bool KVWavelengthCalibration::verifyBand(short lowerPixel, short upperPixel) const
{
    // Two pixels stay free at each end of the sensor. With 256 elements, numbered 0 to 255, a
    // window may run from 2 to 253; 1 to 253 and 2 to 254 are refused, as is a window whose ends
    // are equal.
    return lowerPixel >= 2 && upperPixel > lowerPixel && upperPixel <= sensorElements() - 3;
}

void KVWavelengthCalibration::limitBandToBoundaries(short &lowerPixel, short &upperPixel) const
{
    // Each end is held at its own outer limit only: with 64 elements, 0 to 63 becomes 2 to 61. The
    // order of the two ends is left for verifyBand to judge.
    if (lowerPixel < 2)
        lowerPixel = 2;
    if (upperPixel > sensorElements() - 3)
        upperPixel = short(sensorElements() - 3);
}

// Runs when initialize creates a step and again from resetData, so whatever is set here returns to
// its starting value on a reset. The correction may be null, when the host holds none for the
// bandwidth; the step is still configured.
void KVWavelengthCalibration::configureStep(
    Meter::CalibrationStepPtr const &step, QSharedPointer<KVWavelengthCorrection> const &correction)
{
    auto *wavelength = stepAs<KVWavelengthCalibrationStep>(step);
    KVConfiguration *configuration = layer() ? layer()->session().config() : nullptr;
    if (!wavelength || !configuration || configuration->isEmpty())
        return;
    Colorimeter::SensorId const primary = Colorimeter::PrimarySensor;
    if (correction) {
        correction->setSerialNumber(configuration->serialNumber());
        correction->setModel(configuration->model());
        correction->setCalibrationID(1);
        correction->setAccessoryID(1);
        correction->setLampID(1);
        correction->setNominalStartWavelength(configuration->nominalStartWavelength(primary));
        correction->setNominalEndWavelength(configuration->nominalEndWavelength(primary));
        correction->setNominalWavelengthDelta(configuration->nominalWavelengthDelta(primary));
        double const start = correction->nominalStartWavelength();
        double const end = correction->nominalEndWavelength();
        // The middle of the nominal range: a range from 380 to 780 would give 380 + 400 * 0.5 =
        // 580. Both ends are read back from the correction, so the centre agrees with what it has
        // stored.
        correction->setCenterWavelength(float(start + (end - start) * 0.5));
        correction->setSensorElements(configuration->sensorElements(primary));
        correction->setPixelCount(configuration->pixelCount(primary));
    }
    wavelength->grating()->initialize();
    wavelength->setPixelCount(configuration->pixelCount(primary));
    wavelength->setCorrection(correction);
    wavelength->setNominalStartWavelength(configuration->nominalStartWavelength(primary));
    wavelength->setNominalEndWavelength(configuration->nominalEndWavelength(primary));
    wavelength->setNominalWavelengthDelta(configuration->nominalWavelengthDelta(primary));

    int const model = configuration->modelNumber();
    // Without a preset the step keeps its nominal range, pixel count and correction, but none of
    // the geometry below is set.
    if (model != 550 && model != 610)
        return;
    GratingPreset const &preset = model == 610 ? KV610Preset : KV550Preset;
    short const elements = configuration->sensorElements(primary);
    // The distance and the centre pixel are set both as default and as current value, so the step
    // starts from its preset and a reset brings it back there.
    wavelength->setDefaultGratingDistance(preset.distance);
    wavelength->setGratingDistance(preset.distance);
    wavelength->setAngleNormalToDetector(0.0);
    wavelength->setAngleToZeroOrderReflection(0.0);
    wavelength->setGratingConstant(600.0);
    wavelength->setAlignmentWavelengthCenterPixelIndex(preset.centrePixel);
    wavelength->setDefaultAlignmentWavelengthCenterPixelIndex(preset.centrePixel);
    wavelength->setAlignmentWavelengthCenterPixelShift(0);
    wavelength->setAlignmentWavelength(Spectrane::heliumAlignmentWavelength);
    wavelength->setPixelWidth(0.025);
    wavelength->setAlignmentWavelengthWindow(8);
    wavelength->setSensorElements(elements);
    wavelength->setPixelRange(preset.pixelRange);
    // The margins depend on the sensor alone: 0 and 1 for 64 elements, 1 and 2 for any other
    // number.
    wavelength->setGratingLeftMargin(elements == 64 ? 0 : 1);
    wavelength->setGratingRightMargin(elements == 64 ? 1 : 2);
    wavelength->setMinimumGratingDistance(preset.minimumDistance);
    wavelength->setMaximumGratingDistance(preset.maximumDistance);
    // Between the preset limits, 3.0 apart for both models, this increment makes 300 intervals.
    wavelength->setGratingDistanceIncrement(0.01);
    wavelength->grating()->setGratingConfiguration(Spectrane::Grating::Centered);
}

bool KVWavelengthCalibration::initialize()
{
    Colorimeter::IColorimeter *meter = this->meter();
    KVConfiguration *configuration = layer() ? layer()->session().config() : nullptr;
    // The old steps go before the checks, so an initialize that fails leaves no step behind that
    // was made for another meter or configuration.
    stepList().clear();
    bindToMeter();
    if (!meter || !configuration || !meter->isOpen() || configuration->isEmpty()
        || configuration->meterType() != 102)
        return false;
    QList<QSharedPointer<Colorimeter::IAperture>> const apertures = configuration->apertures();
    QList<QSharedPointer<Colorimeter::IBandwidth>> const bandwidths = configuration->bandwidths();

    clearBands();
    // Set ahead of any use of the bands, because verifyBand and limitBandToBoundaries measure
    // against this number.
    setSensorElements(configuration->sensorElements(Colorimeter::PrimarySensor));
    int const model = configuration->modelNumber();
    // For another model the band list stays empty, though the steps are still created.
    if (model == 550 || model == 610) {
        QVector<double> const &lines = Spectrane::heliumLines();
        for (int i = 0; i < lines.size(); ++i) {
            BandRow const &row = BandTable[i];
            if (model == 550)
                registerBand(row.kv550Lower, row.kv550Upper, lines.at(i));
            else
                registerBand(row.kv610Lower, row.kv610Upper, lines.at(i));
        }
    }

    // Steps are built aperture by aperture: two apertures and three bandwidths give six steps, the
    // first three for aperture 0. These plain pointers own their steps until the next loop wraps
    // them, so nothing in between may leave the function early.
    QList<KVWavelengthCalibrationStep *> created;
    for (int i = 0; i < apertures.size(); ++i) {
        QSharedPointer<Colorimeter::IOpticalElement> const aperture = apertures.at(i);
        // A meter without bandwidths still gets one step for each aperture, with bandwidth id 0
        // and a null bandwidth element.
        if (bandwidths.isEmpty()) {
            created.append(
                new KVWavelengthCalibrationStep(this, layer(), short(i), aperture, 0, {}));
            continue;
        }
        for (int j = 0; j < bandwidths.size(); ++j)
            created.append(new KVWavelengthCalibrationStep(this, layer(), short(i), aperture,
                                                           short(j), bandwidths.at(j)));
    }
    // Each step works on a copy of the correction of its own bandwidth, the
    // one its calibration uploads, shared with the other apertures' steps of
    // that bandwidth; the host's record stays what the meter holds, which
    // Finish compares with the meter before it writes.
    QMap<short, QSharedPointer<KVWavelengthCorrection>> copies;
    for (KVWavelengthCalibrationStep *step : created) {
        // Takes ownership; from here on the step is reached through this shared pointer or copies
        // of it, and must not be wrapped a second time.
        Meter::CalibrationStepPtr const shared(step);
        short const bandwidth = step->bandwidthId();
        QSharedPointer<KVWavelengthCorrection> const held
            = layer()
                  ->elements()
                  .wavelengthCorrection(bandwidth)
                  .dynamicCast<KVWavelengthCorrection>();
        // Only the first step of a bandwidth makes the copy; later ones find it in the map. If the
        // host holds none, nothing is inserted and value() below returns a null pointer.
        if (held && !copies.contains(bandwidth))
            copies.insert(bandwidth, QSharedPointer<KVWavelengthCorrection>::create(held->data()));
        // Notes the image the step's copy started from, or an empty one if there was none. It
        // comes from the host's record and not from the copy, whose fields configureStep sets
        // next.
        step->workedFrom().take(WorkedFrom::HeldImage::Wavelength, bandwidth,
                                held ? held->data() : QByteArray());
        configureStep(shared, copies.value(bandwidth));
        stepList().append(shared);
        initialize(shared);
    }
    return true;
}

bool KVWavelengthCalibration::initialize(Meter::CalibrationStepPtr const &step)
{
    if (!stepAs<KVWavelengthCalibrationStep>(step))
        return false;
    for (int i = 1; i < stepList().size(); ++i) {
        if (stepList().at(i).data() == step.data())
            return true;
    }
    return false;
}

bool KVWavelengthCalibration::resetData()
{
    // Readings are dropped and the configuration is applied afresh, but each step keeps its
    // correction object, so the sharing between apertures survives the reset. Entries of another
    // type are skipped.
    for (Meter::CalibrationStepPtr const &step : steps()) {
        auto *wavelength = stepAs<KVWavelengthCalibrationStep>(step);
        if (!wavelength)
            continue;
        wavelength->clearReadings();
        configureStep(step, wavelength->wavelengthCorrection());
    }
    return true;
}

bool KVWavelengthCalibration::measure(Meter::CalibrationStepPtr const &step, int)
{
    // A closed meter is reported ahead of an invalid step, as in verify and stageCalibration.
    if (!isMeterOpen(layer()))
        return reportError(layer(), -300, tr("Meter is unavailable for calibration"));
    auto *wavelength = stepAs<KVWavelengthCalibrationStep>(step);
    if (!wavelength)
        return reportError(layer(), -300, tr("Invalid step"));
    return wavelength->measure();
}

bool KVWavelengthCalibration::verify(Meter::CalibrationStepPtr const &step, int)
{
    if (!isMeterOpen(layer()))
        return reportError(layer(), -300, tr("Meter is unavailable for calibration"));
    auto *wavelength = stepAs<KVWavelengthCalibrationStep>(step);
    if (!wavelength)
        return reportError(layer(), -305, tr("Invalid step"));
    return wavelength->verify();
}

bool KVWavelengthCalibration::abort(Meter::CalibrationStepPtr const &step)
{
    auto *wavelength = stepAs<KVWavelengthCalibrationStep>(step);
    // The step does the aborting; an entry of another type gives false without an error report.
    return wavelength && wavelength->abort();
}

bool KVWavelengthCalibration::canAbort(Meter::CalibrationStepPtr const &) const
{
    return true;
}

// Prepares the write in a fixed order: check the meter and the step, refuse an invalid reading,
// hand the correction to the stage, fit it, then queue its image. The early returns before the
// write is queued leave the stage without an image from this step.
bool KVWavelengthCalibration::stageCalibration(Meter::CalibrationStepPtr const &step,
                                               CalibrationStage &stage)
{
    if (!isMeterOpen(layer()))
        return reportError(layer(), -300, tr("Meter is unavailable for calibration"));
    auto *wavelength = stepAs<KVWavelengthCalibrationStep>(step);
    if (!wavelength)
        return reportError(layer(), -305, tr("Invalid step"));
    QSharedPointer<KVWavelengthCorrection> const correction = wavelength->wavelengthCorrection();
    Colorimeter::IColorimeter *meter = this->meter();
    QString const bandwidthName = meter->bandwidthName(wavelength->bandwidthId());
    // The title reads as the aperture name, followed by a comma and the bandwidth name if there is
    // one.
    stage.title = meter->apertureName(wavelength->apertureId());
    if (!bandwidthName.isEmpty())
        stage.title += QStringLiteral(", ") + bandwidthName;
    // A step whose capture failed, or whose lines could not all be
    // measured, has nothing to write.
    if (!wavelength->isReadingValid())
        return reportError(layer(), -302, tr("Unable to find spectral line."));
    // Must come before correct(), so that the stage is given the correction while it still stands
    // as it was before the fit.
    if (correction)
        stage.remember(correction.data());
    if (!wavelength->correct())
        return false;
    short const bandwidth = wavelength->bandwidthId();
    stage.keepsConfiguration = true;
    stage.writeWavelengthCorrection(bandwidth, correction->data(),
                                    imageFileName(layer(), QStringLiteral("kvwav")));
    // The steps of the bandwidth work on the image the meter holds from
    // then on, as the host's record does: a verification measures against
    // the new map.
    std::function<void(QByteArray const &)> const keepInHost = stage.writes.last().keep;
    // This relies on writes.last() being the write just queued, so no other write may be added in
    // between. The earlier callback was copied first, because this assignment replaces it.
    stage.writes.last().keep = [keepInHost, correction](QByteArray const &image) {
        if (keepInHost)
            keepInHost(image);
        // The lambda holds the correction by shared pointer, so it stays alive for this call even
        // if the steps have been rebuilt meanwhile.
        correction->setData(image);
    };
    stage.workFrom(wavelength->workedFrom());
    return true;
}

bool KVWavelengthCalibration::log(QIODevice &device, QList<Meter::CalibrationStepPtr> const &steps,
                                  Colorimeter::CalibrationMode mode)
{
    bool const calibration = mode == Colorimeter::CalibrateMode;
    // Captures the locals of log by reference, so it is valid only until log returns. A mode other
    // than CalibrateMode is treated as verification throughout.
    auto const body = [&](QTextStream &out, Colorimeter::IColorimeter &meter) {
        int const level = verbosity();
        QString const rule = QString(94, QLatin1Char('-')) + QLatin1Char('\n');
        for (Meter::CalibrationStepPtr const &entry : steps) {
            auto *step = stepAs<KVWavelengthCalibrationStep>(entry);
            if (!step)
                continue;
            QString const bandwidthName = meter.bandwidthName(step->bandwidthId());
            QString const apertureName = measuredAperture(meter, *step, bandCount());
            if (bandwidthName.isEmpty())
                out << "Aperture: " << apertureName << '\n';
            else
                out << "Aperture: " << apertureName << "  Bandwidth: " << bandwidthName << '\n';
            out << '\n';
            // Level 1 prints the detailed table and level 0 the one without the width column; at
            // other levels a step gets only its heading.
            if (level == 1 || level == 0) {
                bool const detailed = level == 1;
                if (detailed) {
                    out << "Reference   Band   Band   Measured  Calculated  Centroid  Wavelength  "
                           "Bandwidth  Exposure \n"
                        << "Wavelength  Start  End    Centroid   Centroid    Delta       Delta"
                        << QString(24, QLatin1Char(' ')) << '\n'
                        << "   (nm.)    (px.)  (px.)   (px.)       (px.)     (px.)       (nm.)     "
                           " "
                           "(nm.)    (msecs.) \n";
                } else {
                    out << "Reference   Band   Band   Measured  Calculated  Centroid  Wavelength  "
                           "Exposure \n"
                        << "Wavelength  Start  End    Centroid   Centroid    Delta       Delta"
                        << QString(13, QLatin1Char(' ')) << '\n'
                        << "   (nm.)    (px.)  (px.)   (px.)       (px.)     (px.)       (nm.)    "
                           "(msecs.) \n";
                }
                out << rule;
                QStringList unmeasured;
                for (int i = 0; i < bandCount(); ++i) {
                    BandPtr const row = d->bands.at(i);
                    // A band whose line was not measured has no centroid, delta or
                    // width: its columns say so instead of showing a number.
                    bool const measured = step->isBandReadingValid(i);
                    if (!measured)
                        unmeasured << wavelengthCalibrationFixed(row->peakWavelength(), 2);
                    // The map places the line nowhere when its calculated
                    // centroid is 0: the deltas and the width have no value.
                    bool const placed = measured && step->calculatedCentroid(row) != 0.0;
                    // The value is worked out even when it is not known; the flag only decides
                    // whether it is printed. An unknown value in a column of width 11 becomes nine
                    // spaces and NA. Because placed includes measured, an unmeasured band shows NA
                    // from the measured centroid onwards.
                    auto column = [](bool known, double value, int decimals, int width) {
                        return wavelengthCalibrationRight(
                            known ? wavelengthCalibrationFixed(value, decimals)
                                  : QStringLiteral("NA"),
                            width);
                    };
                    // The columns up to the wavelength delta take 8 + 8 + 7 + 11 + 11 + 10 + 12 =
                    // 67 characters, then 8 for the width if detailed and 20 for the exposure. A
                    // changed width needs the same change in the headings above.
                    out << wavelengthCalibrationRight(
                        wavelengthCalibrationFixed(row->peakWavelength(), 2), 8)
                        << wavelengthCalibrationRight(QString::number(step->lowerPixel(row)), 8)
                        << wavelengthCalibrationRight(QString::number(step->upperPixel(row)), 7)
                        << column(measured, step->measuredCentroid(row), 3, 11)
                        << column(placed, step->calculatedCentroid(row), 3, 11)
                        << column(placed, step->centroidDifference(row), 3, 10)
                        << column(placed, step->wavelengthDifference(row), 3, 12);
                    if (detailed)
                        out << column(placed, step->calculatedBandwidth(row), 1, 8);
                    out << wavelengthCalibrationRight(step->exposureDescription(row), 20) << '\n';
                }
                if (!unmeasured.isEmpty())
                    out << "Not measured: no spectral line at "
                        << unmeasured.join(QStringLiteral(", ")) << " nm.\n";
                out << '\n';
                // The grating distances belong to the fit, so a verification leaves them out even
                // at level 1.
                if (detailed && calibration)
                    out << "Min a=" << wavelengthCalibrationFixed(step->minimumGratingDistance(), 2)
                        << "   Max a= "
                        << wavelengthCalibrationFixed(step->maximumGratingDistance(), 2)
                        << "   Selected a="
                        << wavelengthCalibrationFixed(step->gratingDistance(), 2)
                        << "   Max Wav Diff="
                        << wavelengthCalibrationFixed(step->maximumWavelengthDifference(), 3)
                        << '\n';
            }
            out << '\n';
            if (calibration && level == 1) {
                QSharedPointer<KVWavelengthCorrection> const correction
                    = step->wavelengthCorrection();
                if (correction)
                    writeWavelengthMaps(out, *correction);
            }
        }
        // Written once after the last step and at any verbosity, so a verification shows its
        // outcome even when the tables are left out.
        if (!calibration)
            writeVerificationVerdict(out, steps);
    };
    return writeReport(device, mode,
                       calibration ? Colorimeter::CalibrateMode : Colorimeter::VerifyMode,
                       calibration ? QStringLiteral("Wavelength calibration")
                                   : QStringLiteral("Wavelength verification"),
                       body);
}

// Writes a line with the reason for each step, then one overall verdict. With steps that pass,
// fail and fail again, the overall verdict is that of the second step, and the third still has its
// own line.
void KVWavelengthCalibration::writeVerificationVerdict(
    QTextStream &out, QList<Meter::CalibrationStepPtr> const &steps)
{
    Colorimeter::IColorimeter *meter = this->meter();
    Colorimeter::CheckVerdict overall;
    bool first = true;
    for (Meter::CalibrationStepPtr const &entry : steps) {
        auto *step = stepAs<KVWavelengthCalibrationStep>(entry);
        if (!step)
            continue;
        Colorimeter::CheckVerdict const verdict
            = Colorimeter::wavelengthVerificationVerdict(*step, d->bands);
        QString title = measuredAperture(*meter, *step, bandCount());
        QString const bandwidthName = meter->bandwidthName(step->bandwidthId());
        if (!bandwidthName.isEmpty())
            title += QStringLiteral(", ") + bandwidthName;
        out << title << ": " << verdict.reason << '\n';
        // The first step that failed fails the verification.
        if (first || (overall.passed && !verdict.passed))
            overall = verdict;
        // Stays true if no entry was a wavelength step; the overall line is then left out, since
        // no verdict stands behind it.
        first = false;
    }
    if (!first)
        out << Colorimeter::verdictLine(overall) << '\n';
}

} // namespace Tovani
