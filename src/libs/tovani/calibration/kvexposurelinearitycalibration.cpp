/*
 * Works out a correction factor for each exposure zone from a reference and a reading, and puts
 * the factors into the meter's chromaticity correction. The process owns the zone table and drives
 * the meter; its single step keeps references, readings and factors in maps keyed by zone index.
 * Preparing the step loads the saved factors, captures add readings, and a changed reference, unit
 * factor or measured value works the factors out again from the saved ones. Staging then checks
 * the results before it changes the correction.
 */
#include "kvexposurelinearitycalibration.h"

#include "hardwareperformance.h"
#include "internal/workedvalues.h"
#include <tovani/commands/kvcommandlayer.h>
#include <tovani/commit/calibrationstage.h>
#include <tovani/commit/calibrationsupport.h>
#include <tovani/commit/workedfrom.h>
#include <tovani/corrections/kvchromaticitycorrection.h>
#include <tovani/kvcolorimeter.h>
#include <tovani/records/kvconfiguration.h>

#include <colorimeter/linearityzone.h>

#include <QMap>
#include <QPointer>
#include <QTextStream>

#include <cmath>

namespace Tovani {
namespace Internal {

class KVExposureLinearityCalibrationPrivate
{
public:
    // The position in this list is the zone index that keys the step's maps and the zones of the
    // correction image, so reordering it gives the stored values to other exposures.
    QList<QSharedPointer<Colorimeter::LinearityZone>> zones;
    qint32 lowCounts = 0;
    qint32 highCounts = 0;
    qint32 idealCounts = 0;
    qint32 maximumCounts = 0;
};

class KVExposureLinearityCalibrationStepPrivate
{
public:
    KVExposureLinearityCalibrationStep *owner = nullptr;
    // Null once the process is gone (a step an editor keeps may outlive it).
    QPointer<KVExposureLinearityCalibration> process;
    QSharedPointer<KVChromaticityCorrection> correction;
    KVCommandLayer *colorimeter = nullptr;
    // Some reads enter a zone into its map; the suggestion depends on that.
    QMap<int, double> measuredValues;
    mutable QMap<int, double> referenceValues;
    mutable QMap<int, double> referenceValueFactors;
    QMap<int, QString> referenceValueUnits;
    mutable QMap<int, double> suggestedValues;
    mutable QMap<int, double> correctionFactors;
    mutable QMap<int, double> savedCorrectionFactors;
    // Measured zones in ascending order, which the search for the previous zone and the "first"
    // and "last" tests rely on. With the full ten-zone table this holds 2, 4, 8 and 9.
    QVector<int> realIndices;
    QDateTime timeStamp;
    double savedOverallFactor = 1.0;
    // The chromaticity image the saved factors were read from, and the one
    // the meter held at each capture.
    WorkedFrom workedFrom;
    // While every factor is worked out again, the changes are told once at
    // the end.
    bool recalculating = false;

    // Reading a missing zone adds it with 0.0. For the references this has an effect:
    // calculateSuggestedValue() asks whether the key exists, not whether its value is above 0.
    static double entered(QMap<int, double> &map, int index)
    {
        auto found = map.find(index);
        if (found == map.end())
            found = map.insert(index, 0.0);
        return found.value();
    }
};

namespace {

// Seconds to whole milliseconds.
double wholeMilliseconds(double seconds)
{
    // The fraction is cut off, not rounded: 0.0125 s is 12.5 ms and gives 12. The bound keeps the
    // conversion to qint32 in range; NaN, infinity and larger values give 0, which adds no zone in
    // initialize().
    double const ms = seconds * 1000000.0 / 1000.0;
    return std::isfinite(ms) && std::fabs(ms) < 2.0e9 ? double(qint32(ms)) : 0.0;
}

// A zone's row in the Exposure Linearity set of Tools > Correction Factors,
// which lists the zones by their exposures.
WorkedValues::FactorPlace zonePlace(double exposure)
{
    return WorkedValues::exposureLinearityPlace(QString::number(exposure, 'g', 6));
}

bool isAcceptedValue(double value)
{
    // Zero is accepted, which lets a typed value be taken back. The explicit NaN test states the
    // refusal, though the comparison with 0 would fail for NaN too.
    return !std::isnan(value) && value >= 0.0;
}

} // namespace
} // namespace Internal

using namespace Internal;

// The process

KVExposureLinearityCalibration::KVExposureLinearityCalibration(KVCalibrationBundle *bundle,
                                                               KVCommandLayer *commandLayer)
    : KVCalibrationBase(bundle, commandLayer, QStringLiteral("LinCal%1%2.txt"),
                        Commit::BoundToMeter)
    , d(new KVExposureLinearityCalibrationPrivate)
{
    followMeter();
}

KVExposureLinearityCalibration::~KVExposureLinearityCalibration() = default;

bool KVExposureLinearityCalibration::registerZone(double zone, bool real)
{
    // A full table refuses the zone and stays as it was. The nine fixed zones and the one at the
    // meter's maximum fill it exactly.
    if (zoneCount() >= maximumZoneCount())
        return false;
    d->zones.append(QSharedPointer<Colorimeter::LinearityZone>::create(zone, real));
    return true;
}

QSharedPointer<Colorimeter::LinearityZone> KVExposureLinearityCalibration::zone(int index)
{
    // An index outside the table gives a null pointer instead of an error; exposure() and isReal()
    // of the step depend on that.
    return index >= 0 && index < d->zones.size() ? d->zones.at(index)
                                                 : QSharedPointer<Colorimeter::LinearityZone>();
}

QList<QSharedPointer<Colorimeter::LinearityZone>> KVExposureLinearityCalibration::zones() const
{
    return d->zones;
}

bool KVExposureLinearityCalibration::setZone(int index, Colorimeter::LinearityZone const &zone)
{
    if (index < 0 || index >= d->zones.size())
        return false;
    // The entry gets a new object, so a pointer handed out earlier still shows the former zone and
    // indexOfZone() no longer finds it.
    d->zones[index] = QSharedPointer<Colorimeter::LinearityZone>::create(zone);
    return true;
}

bool KVExposureLinearityCalibration::isZoneReal(int index)
{
    QSharedPointer<Colorimeter::LinearityZone> const found = zone(index);
    return found && found->isReal();
}

int KVExposureLinearityCalibration::zoneCount() const
{
    return d->zones.size();
}

int KVExposureLinearityCalibration::indexOfZone(
    QSharedPointer<Colorimeter::LinearityZone> const &zone) const
{
    // Zones are matched by identity, not by exposure: an equal copy is not found, and neither is a
    // null pointer.
    for (int i = 0; i < d->zones.size(); ++i) {
        if (zone && d->zones.at(i).data() == zone.data())
            return i;
    }
    return -1;
}

void KVExposureLinearityCalibration::clearZones()
{
    d->zones.clear();
}

int KVExposureLinearityCalibration::maximumZoneCount() const
{
    return 10;
}

int KVExposureLinearityCalibration::normalizingZone() const
{
    // In the table built by initialize() this is the 100 ms zone. Its own normalized factor
    // becomes 1, and its worked-out factor moves into the overall factor.
    return 2;
}

int KVExposureLinearityCalibration::lowCounts() const
{
    return d->lowCounts;
}
int KVExposureLinearityCalibration::highCounts() const
{
    return d->highCounts;
}
int KVExposureLinearityCalibration::idealCounts() const
{
    return d->idealCounts;
}
int KVExposureLinearityCalibration::maximumCounts() const
{
    return d->maximumCounts;
}

bool KVExposureLinearityCalibration::canSkipSteps() const
{
    return false;
}

bool KVExposureLinearityCalibration::initialize()
{
    // The old steps go first, so without a configuration the process is left with no step at all.
    stepList().clear();
    bindToMeter();
    KVConfiguration *configuration = openConfiguration(layer());
    if (!configuration)
        return false;
    Spectrane::RadiometricType const type = defaultRadiometricType(configuration);
    Colorimeter::SensorId const primary = Colorimeter::PrimarySensor;
    d->lowCounts = configuration->lowCounts(0, primary);
    d->highCounts = configuration->highCounts(0, primary);
    d->maximumCounts = configuration->overloadCounts(primary);
    d->idealCounts = configuration->idealCounts(0, primary);
    clearZones();
    int const model = configuration->modelNumber();
    // Any other model ends up with an empty table; its step still exists but has no zones and
    // never reports its readings as valid.
    if (model == 550 || model == 580 || model == 610) {
        // The flag marks the zones that are measured; the others get their factors from the line
        // through measured ones. The 100 ms zone must stay third, because normalizingZone() names
        // it by its index.
        registerZone(10, false);
        registerZone(20, false);
        registerZone(100, true);
        registerZone(500, false);
        registerZone(1000, true);
        registerZone(2000, false);
        registerZone(3000, false);
        registerZone(4000, false);
        registerZone(6000, true);
        // The zones rise with their exposure: a meter that cannot expose
        // longer than the zone before gets no zone at its maximum, which
        // would leave two zones without a slope between them.
        double const maximum = wholeMilliseconds(configuration->maximumExposureTime(0, primary));
        // A maximum of 30 s adds a measured zone at 30000 ms with index 9; a maximum of 6 s adds
        // none, and 6000 ms stays the last zone.
        if (maximum > 6000.0)
            registerZone(maximum, true);
    }
    stepList().append(
        Meter::CalibrationStepPtr(new KVExposureLinearityCalibrationStep(this, layer(), type)));
    return true;
}

bool KVExposureLinearityCalibration::initialize(Meter::CalibrationStepPtr const &step)
{
    if (!isMeterOpen(layer()))
        return reportError(layer(), -300, tr("Meter is unavailable for calibration"));
    auto *linearity = stepAs<KVExposureLinearityCalibrationStep>(step);
    if (!linearity)
        return reportError(layer(), -305, tr("Invalid exposure linearity calibration setup"));
    QSharedPointer<KVChromaticityCorrection> const chromaticity = layer()->chromaticityCorrection();
    KVConfiguration *configuration = openConfiguration(layer());
    if (!chromaticity || chromaticity->isEmpty() || !configuration)
        return reportError(layer(), -303, tr("Correction is not set"));
    // The correction has to be set before the step initializes, since the step reads its saved
    // factors from it.
    linearity->setCorrection(chromaticity);
    linearity->initialize();

    // Manual exposure, because each zone belongs to one set exposure, which an automatic choice
    // would not keep.
    prepareMeter(layer(), average(), ExposureSetting::Manual);
    return true;
}

bool KVExposureLinearityCalibration::runCalibrationChecks(Meter::CalibrationStepPtr const &step)
{
    if (!isMeterOpen(layer()))
        return reportError(layer(), -300, tr("Meter is unavailable for calibration"));
    if (!stepAs<Colorimeter::ExposureLinearityCalibrationStep>(step) || !isValidStep(step))
        return reportError(layer(), -305, tr("Invalid step"));
    return true;
}

bool KVExposureLinearityCalibration::measure(Meter::CalibrationStepPtr const &step, int index)
{
    if (!isMeterOpen(layer()))
        return reportError(layer(), -300, tr("Meter is unavailable for calibration"));
    // The interface name is asked for here rather than the class, so another implementation of the
    // step can be measured too. The casts below then give null for it, and the parts tied to the
    // saved factors are left out.
    if (!step || !step->qt_metacast(Colorimeter_ExposureLinearityCalibrationStep_iid))
        return reportError(layer(), -300, tr("Invalid step"));
    KVColorimeter *meter = this->meter();
    // The calibration starts from what the meter holds at its first
    // capture: a record another program changed since the meter opened
    // would be refused at Finish.
    if (!readImagesAfresh({ { WorkedFrom::HeldImage::Chromaticity, 0 } }).isEmpty()) {
        // This replaces the saved and the current factors but keeps references, unit factors and
        // measured values. The current factors equal the saved ones until the next changed value
        // works them out again.
        if (auto *linearity = stepAs<KVExposureLinearityCalibrationStep>(step))
            linearity->startFromCorrection();
    }
    bool const measured = meter->measure();
    if (measured) {
        // The meter measured with the image the host holds for it now.
        auto *linearity = stepAs<KVExposureLinearityCalibrationStep>(step);
        QSharedPointer<KVChromaticityCorrection> const chromaticity
            = layer()->chromaticityCorrection();
        if (linearity && chromaticity)
            linearity->workedFrom().captured(WorkedFrom::HeldImage::Chromaticity, 0,
                                             chromaticity->data());
        // Stored on success alone: a failed capture leaves the earlier reading of this index in
        // place.
        step->setReading(index, meter->reading());
    }
    return measured;
}

bool KVExposureLinearityCalibration::stageCalibration(Meter::CalibrationStepPtr const &step,
                                                      CalibrationStage &stage)
{
    if (!runCalibrationChecks(step))
        return false;
    auto *linearity = stepAs<KVExposureLinearityCalibrationStep>(step);
    KVConfiguration *configuration = openConfiguration(layer());
    QSharedPointer<KVChromaticityCorrection> const chromaticity = layer()->chromaticityCorrection();
    if (!linearity || !configuration || !chromaticity || chromaticity->isEmpty())
        return reportError(layer(), -303, tr("Correction is not set"));
    stage.title = tr("Exposure linearity");
    bool exposures = true;
    // The cast tests the exposure in single precision: 1e39 is finite as a double but becomes
    // infinite as a float.
    for (int i = 0; i < linearity->zoneCount(); ++i)
        exposures = exposures && std::isfinite(float(linearity->exposure(i)));
    if (!exposures)
        return reportError(layer(), -305, tr("Invalid correction factor"));
    // Every value the image takes is checked first, named by its zone.
    QString const refusal = linearity->zoneRefusal();
    // This is the last way out before the correction is changed, so a refused calibration leaves
    // it as it was.
    if (!refusal.isEmpty())
        return reportError(layer(), -305, refusal);

    // The setters below work on the object behind the layer's pointer, not on a copy made here, so
    // it is passed to remember() before the first of them.
    stage.remember(chromaticity.data());
    chromaticity->setSerialNumber(configuration->serialNumber());
    chromaticity->setModel(configuration->model());
    chromaticity->setTimeStamp(linearity->timeStamp());
    for (int i = 0; i < linearity->zoneCount(); ++i) {
        chromaticity->setLinearityZone(Colorimeter::ExposureLinearity, i, linearity->exposure(i),
                                       Colorimeter::PrimarySensor);
        // The normalized factors and the overall factor below belong together: their product is
        // the saved overall factor times the zone's own factor. Writing one without the other
        // would change the zone's total correction.
        chromaticity->setLinearityFactor(Colorimeter::ExposureLinearity, i,
                                         linearity->normalizedCorrectionFactor(i),
                                         Colorimeter::PrimarySensor);
    }
    chromaticity->setOverallFactor(float(linearity->overallFactor()), Colorimeter::PrimarySensor);
    stage.keepsConfiguration = true;
    // The bytes are taken after the last setter, so that the staged image holds all the new
    // values.
    stage.writeChromaticityCorrection(chromaticity->data(),
                                      imageFileName(layer(), QStringLiteral("kvchroma")));
    stage.workFrom(linearity->workedFrom());
    return true;
}

bool KVExposureLinearityCalibration::log(QIODevice &device,
                                         QList<Meter::CalibrationStepPtr> const &steps,
                                         Colorimeter::CalibrationMode mode)
{
    auto value = [](double number) { return QString::number(number, 'e', 3); };
    auto exposure = [](double ms) { return QString::number(ms, 'g', 6); };
    bool const detailed = verbosity() == Colorimeter::DetailedVerbosity;
    auto const body = [&](QTextStream &out, KVColorimeter &) {
        for (Meter::CalibrationStepPtr const &entry : steps) {
            auto *step = stepAs<KVExposureLinearityCalibrationStep>(entry);
            if (!step)
                continue;
            for (int i = 0; i < step->zoneCount(); ++i) {
                // Interpolated zones have no reference or reading to compare, so they are left out
                // of this first part.
                if (!step->isReal(i))
                    continue;
                out << QStringLiteral("Linearity Correction for %1 msecs\n")
                           .arg(exposure(step->exposure(i)));
                // The reading is multiplied by the unit factor to stand in the units of the
                // reference. The calculation does the reverse and divides the reference by that
                // factor.
                out << QStringLiteral("Reference = %1, Measured = %2, Units = %3, Old C.Factor = "
                                      "%4, New C.Factor = %5\n\n")
                           .arg(value(step->referenceValue(i)),
                                value(step->measuredValue(i) * step->referenceValueFactor(i)),
                                step->referenceValueUnits(i), value(step->savedCorrectionFactor(i)),
                                value(step->normalizedCorrectionFactor(i)));
            }
            out << QStringLiteral("Overall Correction, Old C.Factor = %1, New C.Factor = %2\n\n")
                       .arg(value(step->savedOverallFactor()), value(step->overallFactor()));
            for (int i = 0; i < step->zoneCount(); ++i) {
                // The interpolated zones appear in this list at detailed verbosity only.
                if (!step->isReal(i) && !detailed)
                    continue;
                out << QStringLiteral("Linearity Correction for %1 msec, Normalized C.Factor = "
                                      "%2\n")
                           .arg(exposure(step->exposure(i)).rightJustified(8, QLatin1Char(' ')),
                                value(step->normalizedCorrectionFactor(i)));
            }
            out << '\n';
        }
    };
    return writeReport(device, mode, Colorimeter::CalibrateMode,
                       QStringLiteral("Linearity calibration"), body);
}

// The step

KVExposureLinearityCalibrationStep::KVExposureLinearityCalibrationStep(
    KVExposureLinearityCalibration *process, KVCommandLayer *colorimeter,
    Spectrane::RadiometricType type)
    : Colorimeter::ExposureLinearityCalibrationStep(process, type)
    , d(new KVExposureLinearityCalibrationStepPrivate)
{
    d->owner = this;
    d->process = process;
    d->colorimeter = colorimeter;
}

KVExposureLinearityCalibrationStep::~KVExposureLinearityCalibrationStep() = default;

bool KVExposureLinearityCalibrationStep::initialize()
{
    KVColorimeter *meter = meterOf(d->colorimeter);
    if (!meter)
        return false;
    if (!meter->isOpen())
        return reportError(d->colorimeter, -300, tr("Meter is unavailable for calibration"));
    // The key sets matter as well as the values: a reference left from an earlier run would be
    // taken as the source of a suggestion.
    d->referenceValues.clear();
    d->referenceValueFactors.clear();
    d->referenceValueUnits.clear();
    d->suggestedValues.clear();
    if (!startFromCorrection())
        return reportError(d->colorimeter, -303, tr("Correction is not set"));
    return writeAutomaticSetup(d->colorimeter);
}

bool KVExposureLinearityCalibrationStep::startFromCorrection()
{
    // Cleared before the check, so without a usable correction no old factor remains and the
    // factors read as 0.
    d->correctionFactors.clear();
    d->savedCorrectionFactors.clear();
    d->realIndices.clear();
    if (!d->correction || d->correction->isEmpty())
        return false;
    // Each zone of the table gets an entry, so the keys run from 0 without a gap, which the
    // interpolation loop over the map's size counts on. Going upwards also keeps the measured
    // indices sorted.
    for (int i = 0; i < zoneCount(); ++i) {
        d->correctionFactors.insert(i,
                                    d->correction->linearityFactor(Colorimeter::ExposureLinearity,
                                                                   i, Colorimeter::PrimarySensor));
        if (isReal(i))
            d->realIndices.append(i);
    }
    // Both maps start out equal. From here on the saved one is the base of each recalculation,
    // while the other takes the results.
    d->savedCorrectionFactors = d->correctionFactors;
    d->savedOverallFactor = double(d->correction->overallFactor(Colorimeter::PrimarySensor));
    d->workedFrom.take(WorkedFrom::HeldImage::Chromaticity, 0, d->correction->data());
    return true;
}

QString KVExposureLinearityCalibrationStep::title(int) const
{
    return QString();
}

bool KVExposureLinearityCalibrationStep::isReadingValid() const
{
    // An empty table has to be refused here, since the loop below would pass it without testing
    // anything.
    if (!d->process || d->process->zones().isEmpty())
        return false;
    for (int k = 0; k < d->process->zoneCount(); ++k) {
        if (!isReadingValid(k))
            return false;
    }
    return true;
}

QDateTime KVExposureLinearityCalibrationStep::timeStamp() const
{
    return d->timeStamp;
}

void KVExposureLinearityCalibrationStep::setTimeStamp(QDateTime const &timeStamp)
{
    d->timeStamp = timeStamp;
}

Colorimeter::CorrectionPtr KVExposureLinearityCalibrationStep::correction()
{
    return d->correction;
}

Colorimeter::CorrectionEditorPtr KVExposureLinearityCalibrationStep::correctionEditor()
{
    return d->correction;
}

int KVExposureLinearityCalibrationStep::zoneCount() const
{
    // Without its process the step has no zones, so loops over them do nothing and the exposures
    // read as 0.
    return d->process ? d->process->zoneCount() : 0;
}

QSharedPointer<Colorimeter::LinearityZone> KVExposureLinearityCalibrationStep::zone(int index) const
{
    return d->process ? d->process->zone(index) : QSharedPointer<Colorimeter::LinearityZone>();
}

double KVExposureLinearityCalibrationStep::exposure(int index) const
{
    QSharedPointer<Colorimeter::LinearityZone> const found = zone(index);
    return found ? found->zone() : 0.0;
}

bool KVExposureLinearityCalibrationStep::isReal(int index) const
{
    QSharedPointer<Colorimeter::LinearityZone> const found = zone(index);
    return found && found->isReal();
}

bool KVExposureLinearityCalibrationStep::isFirstRealIndex(int index) const
{
    return !d->realIndices.isEmpty() && d->realIndices.first() == index;
}

bool KVExposureLinearityCalibrationStep::isSecondRealIndex(int index) const
{
    return d->realIndices.size() >= 2 && d->realIndices.at(1) == index;
}

bool KVExposureLinearityCalibrationStep::isLastRealIndex(int index) const
{
    return !d->realIndices.isEmpty() && d->realIndices.last() == index;
}

double KVExposureLinearityCalibrationStep::suggestedValue(int index) const
{
    return KVExposureLinearityCalibrationStepPrivate::entered(d->suggestedValues, index);
}

void KVExposureLinearityCalibrationStep::setSuggestedValue(int index, double value)
{
    d->suggestedValues.insert(index, value);
}

double KVExposureLinearityCalibrationStep::calculateSuggestedValue(int index) const
{
    // The first zone has no zone before it to derive a suggestion from.
    if (index < 1)
        return 0.0;
    int source = 0;
    // Takes the nearest earlier zone that has a reference entry; an index past the table starts
    // from the last zone. If none is found, zone 0 serves as the source, and its missing reference
    // makes the suggestion 0.
    for (int k = qMin(index, zoneCount()) - 1; k >= 0; --k) {
        if (d->referenceValues.contains(k)) {
            source = k;
            break;
        }
    }
    double const target = exposure(index);
    // A zone the table does not hold has no exposure to scale to.
    if (!(target > 0.0))
        return 0.0;
    double const saved = savedCorrectionFactor(source);
    // A saved factor of practically 0 is replaced by 1 to keep the division finite.
    double const divisor = fuzzyEqualOnePlus(saved, 0.0) ? 1.0 : saved;
    // The value scales with exposure and the saved factor is taken out. A source at 100 ms with
    // reference 50, unit factor 1 and saved factor 1.25 suggests 0.1 * 50 / 1.25 = 4 for the 1000
    // ms zone.
    return exposure(source) / target * referenceValue(source) * referenceValueFactor(source)
        / divisor;
}

double KVExposureLinearityCalibrationStep::measuredValue(int index) const
{
    // Unlike the getters that go through entered(), this one adds no entry.
    return d->measuredValues.value(index, 0.0);
}

void KVExposureLinearityCalibrationStep::setMeasuredValue(int index, double value)
{
    if (!isAcceptedValue(value))
        return;
    double const stored
        = KVExposureLinearityCalibrationStepPrivate::entered(d->measuredValues, index);
    // A value that is practically the same triggers no recalculation. A zone without a reading
    // counts as 0, so setting 0 there changes nothing.
    if (fuzzyEqualOnePlus(stored, value))
        return;
    d->measuredValues.insert(index, value);
    recalculateCorrectionFactors();
}

double KVExposureLinearityCalibrationStep::referenceValueFactor(int index) const
{
    return KVExposureLinearityCalibrationStepPrivate::entered(d->referenceValueFactors, index);
}

void KVExposureLinearityCalibrationStep::setReferenceValueFactor(int index, double factor)
{
    if (!isAcceptedValue(factor) || fuzzyEqualOnePlus(referenceValueFactor(index), factor))
        return;
    // The new value must be in the map before the recalculation, which reads it from there.
    d->referenceValueFactors.insert(index, factor);
    recalculateCorrectionFactors();
}

QString KVExposureLinearityCalibrationStep::referenceValueUnits(int index) const
{
    return d->referenceValueUnits.value(index);
}

void KVExposureLinearityCalibrationStep::setReferenceValueUnits(int index, QString units)
{
    d->referenceValueUnits.insert(index, units);
}

double KVExposureLinearityCalibrationStep::referenceValue(int index) const
{
    return KVExposureLinearityCalibrationStepPrivate::entered(d->referenceValues, index);
}

void KVExposureLinearityCalibrationStep::setReferenceValue(int index, double value)
{
    // A refused value returns before the map is read. An accepted one reads the present reference
    // and so enters the zone, even when the two are equal and nothing else happens.
    if (!isAcceptedValue(value) || fuzzyEqualOnePlus(referenceValue(index), value))
        return;
    d->referenceValues.insert(index, value);
    recalculateCorrectionFactors();
}

bool KVExposureLinearityCalibrationStep::isReferenceValueValid(int index) const
{
    return referenceValue(index) > 0.0;
}

double KVExposureLinearityCalibrationStep::savedCorrectionFactor(int index) const
{
    return KVExposureLinearityCalibrationStepPrivate::entered(d->savedCorrectionFactors, index);
}

double KVExposureLinearityCalibrationStep::correctionFactor(int index) const
{
    return KVExposureLinearityCalibrationStepPrivate::entered(d->correctionFactors, index);
}

void KVExposureLinearityCalibrationStep::setCorrectionFactor(int index, double factor)
{
    // The factor set here holds until the next recalculation, which starts over from the saved
    // factors. No change signal is sent.
    if (isAcceptedValue(factor))
        d->correctionFactors.insert(index, factor);
}

double KVExposureLinearityCalibrationStep::normalizer() const
{
    // The 2 repeats normalizingZone() for a step that has outlived its process; the two must stay
    // the same.
    return correctionFactor(d->process ? d->process->normalizingZone() : 2);
}

double KVExposureLinearityCalibrationStep::normalizedCorrectionFactor(int index) const
{
    double const divisor = normalizer();
    // With no usable normalizer the zone's own factor is returned undivided, which avoids a
    // division by 0.
    return divisor > 0.0 ? correctionFactor(index) / divisor : correctionFactor(index);
}

double KVExposureLinearityCalibrationStep::overallFactor() const
{
    // Takes up what normalizing removes. With a saved overall factor of 2, a normalizer of 1.25
    // and a zone factor of 1.5, the overall factor is 2.5 and the normalized one 1.2; their
    // product is 3, the same as 2 * 1.5.
    return savedOverallFactor() * normalizer();
}

double KVExposureLinearityCalibrationStep::savedOverallFactor() const
{
    return d->savedOverallFactor;
}

bool KVExposureLinearityCalibrationStep::calculateCorrectionFactor(int index)
{
    // Interpolated zones are not worked out on their own; they are filled in below when the
    // measured zone above them is done.
    if (!isReal(index))
        return false;
    double const m = measuredValue(index);
    double const q = referenceValue(index) / referenceValueFactor(index);
    // A unit factor of 0 gives no ratio to work with.
    if (!(q > 0.0) || !std::isfinite(q) || !(m > 0.0))
        return false;
    // The reading was taken with the saved factor in effect, so that factor goes back in.
    // Reference 120, unit factor 1, saved factor 1.25 and reading 100 give 120 * 1.25 / 100 = 1.5.
    double const value = q * savedCorrectionFactor(index) / m;
    if (!std::isfinite(value))
        return false;
    if (!fuzzyEqualOnePlus(value, correctionFactor(index))) {
        d->correctionFactors.insert(index, value);
        if (!d->recalculating)
            emit correctionFactorChanged(index);
    }
    // One measured zone gives no line yet. The zones below it are filled in when the second
    // measured zone is worked out.
    if (isFirstRealIndex(index))
        return true;
    int previous = 0;
    // The indices ascend, so the last one kept before the break is the nearest measured zone
    // below.
    for (int real : d->realIndices) {
        if (real >= index)
            break;
        previous = real;
    }
    double const ePrevious = exposure(previous);
    double const eIndex = exposure(index);
    double const cPrevious = correctionFactor(previous);
    double const cIndex = correctionFactor(index);
    // The second measured zone also serves the zones below the first, which extends the line
    // between the two down to zone 0.
    int const lower = isSecondRealIndex(index) ? 0 : previous;
    // Two zones at one exposure have no line between them.
    if (d->correctionFactors.isEmpty() || eIndex == ePrevious)
        return true;
    // Factors of 1.0 at 100 ms and 1.09 at 1000 ms give a slope of 0.09 / 900 = 0.0001 per ms. The
    // 500 ms zone then gets 1.04, and the 10 ms zone, on the extended line, 0.991.
    double const slope = (cIndex - cPrevious) / (eIndex - ePrevious);
    for (int k = 0; k < d->correctionFactors.size(); ++k) {
        // The process can be used without a test here, because isReal() at the top is false once
        // it is gone. Measured zones are skipped so that the line does not overwrite their own
        // results.
        if (k < lower || k >= index || d->process->isZoneReal(k))
            continue;
        double const interpolated = (exposure(k) - ePrevious) * slope + cPrevious;
        if (!std::isfinite(interpolated) || fuzzyEqualOnePlus(interpolated, correctionFactor(k)))
            continue;
        d->correctionFactors.insert(k, interpolated);
        if (!d->recalculating)
            emit correctionFactorChanged(k);
    }
    return true;
}

// Every factor follows from the saved factors and what the zones hold now:
// a zone whose reference or reading changed moves the zones interpolated
// beside it and, as the normalizer, every normalized factor, and a factor
// worked out from a reference typed before is never kept once it changed.
void KVExposureLinearityCalibrationStep::recalculateCorrectionFactors()
{
    QMap<int, double> const before = d->correctionFactors;
    // A zone whose reference goes back to 0 returns to its saved factor this way, since
    // calculateCorrectionFactor() leaves it alone.
    d->correctionFactors = d->savedCorrectionFactors;
    d->recalculating = true;
    // The order has to ascend: each zone draws its line from the factor of the measured zone
    // before it, which must already be the new one. A zone still without a reading contributes its
    // saved factor.
    for (int real : qAsConst(d->realIndices))
        calculateCorrectionFactor(real);
    d->recalculating = false;
    // Reads may have added keys to one map and not the other, so the keys of both are compared,
    // with a missing one counted as 0.
    QList<int> indexes = before.keys();
    for (int index : d->correctionFactors.keys())
        if (!indexes.contains(index))
            indexes.append(index);
    // The signals go out after the last factor is set, so a receiver that reads other zones finds
    // the finished set.
    for (int index : qAsConst(indexes))
        if (!fuzzyEqualOnePlus(before.value(index, 0.0), d->correctionFactors.value(index, 0.0)))
            emit correctionFactorChanged(index);
}

QString KVExposureLinearityCalibrationStep::zoneName(int index) const
{
    // The position counts measured zones only. With four of them, index 4 is named "the zone at
    // 1000 ms (2 of 4)", while index 3, which is interpolated, is just "the zone at 500 ms".
    int const position = d->realIndices.indexOf(index);
    QString const exposureText = QString::number(exposure(index), 'g', 6);
    if (position < 0)
        return tr("the zone at %1 ms").arg(exposureText);
    return tr("the zone at %1 ms (%2 of %3)")
        .arg(exposureText)
        .arg(position + 1)
        .arg(d->realIndices.size());
}

// Stops at the first value that is refused and returns its text; an empty string means that all
// the checks passed. The measured zones come before the values derived from them, so the message
// points at the cause.
QString KVExposureLinearityCalibrationStep::zoneRefusal() const
{
    Spectrane::RadiometricType const type = radiometricType();
    // The measured zones first, each by its own ratio of reference to
    // reading: a zone whose values are off names itself, not the zones
    // normalized by it.
    for (int real : qAsConst(d->realIndices)) {
        QString const where = zoneName(real);
        QString refusal = WorkedValues::referenceRefusal(
            referenceValue(real), referenceValueFactor(real), referenceValueUnits(real), type);
        if (!refusal.isEmpty())
            return WorkedValues::retypeReference(refusal, where);
        refusal
            = WorkedValues::factorRefusal(tr("the factor of %1").arg(where), correctionFactor(real),
                                          savedCorrectionFactor(real), zonePlace(exposure(real)));
        if (!refusal.isEmpty())
            return WorkedValues::retypeOrCapture(refusal, where);
    }
    int const normalizing = d->process ? d->process->normalizingZone() : 2;
    // The overall factor and every normalized one are worked out from the
    // normalizing zone's held factor too.
    WorkedValues::HeldFactor const normalizer { tr("the factor of %1").arg(zoneName(normalizing)),
                                                savedCorrectionFactor(normalizing),
                                                zonePlace(exposure(normalizing)) };
    // Checked before the zones, since this factor and all the normalized ones rest on the same
    // normalizing zone, which the message then names.
    QString refusal = WorkedValues::factorRefusal(
        tr("the overall factor"), overallFactor(), savedOverallFactor(),
        WorkedValues::exposureLinearityPlace(QStringLiteral("Overall")), { normalizer });
    if (!refusal.isEmpty())
        return WorkedValues::retypeOrCapture(refusal, zoneName(normalizing));
    // Then what the image keeps: every zone's factor normalized to the
    // normalizing zone, a zone between measured ones taking its factor from
    // the two beside it.
    for (int i = 0; i < zoneCount(); ++i) {
        refusal = WorkedValues::factorRefusal(
            tr("the normalized factor of %1").arg(zoneName(i)), normalizedCorrectionFactor(i),
            savedCorrectionFactor(i), zonePlace(exposure(i)), { normalizer });
        if (refusal.isEmpty())
            continue;
        QStringList around;
        if (isReal(i)) {
            around << zoneName(i);
        } else {
            // Finds the nearest measured zone on either side. For index 3 these are 2 and 4; for
            // index 0 there is none below, so -1 stays and is passed over.
            int before = -1;
            int after = -1;
            for (int real : qAsConst(d->realIndices)) {
                if (real < i)
                    before = real;
                else if (after < 0)
                    after = real;
            }
            for (int real : { before, after })
                if (real >= 0)
                    around << zoneName(real);
        }
        // The normalizing zone divides each normalized factor, so it can be the cause as well. For
        // the 2000 ms zone the message names 1000, 6000 and 100 ms; a zone already in the list is
        // not named twice.
        if (!around.contains(zoneName(normalizing)))
            around << zoneName(normalizing);
        return WorkedValues::retypeOrCapture(refusal, around.join(tr(" or ")));
    }
    return QString();
}

void KVExposureLinearityCalibrationStep::setCorrection(
    QSharedPointer<KVChromaticityCorrection> correction)
{
    // Only the pointer changes here. The factors still come from the former correction until
    // startFromCorrection() runs.
    d->correction = std::move(correction);
}

QSharedPointer<KVChromaticityCorrection>
KVExposureLinearityCalibrationStep::chromaticityCorrection() const
{
    return d->correction;
}

WorkedFrom &KVExposureLinearityCalibrationStep::workedFrom() const
{
    // The reference can be changed even though the method is const; measure() uses it to add the
    // image held at each capture.
    return d->workedFrom;
}

bool KVExposureLinearityCalibrationStep::correct()
{
    // Nothing is worked out here, as the factors are already kept up to date by the setters. The
    // result only tells whether the meter's configuration is present.
    return d->colorimeter && d->colorimeter->config() && !d->colorimeter->config()->isEmpty();
}

// A stored reading alone moves no factor through these hooks; the recalculation starts from
// setMeasuredValue().
void KVExposureLinearityCalibrationStep::onReadingChanging(int) { }

void KVExposureLinearityCalibrationStep::onReadingChanged(int) { }

} // namespace Tovani
