/*
 * Calibrates the gain ranges of a filter colorimeter, one step to a range, against a reference
 * value and the lamp's spectrum. updateFactor() turns a step's reading into a factor for each
 * filter and channel. Range 0 is the normalizer: its common gain moves into the overall and
 * chromaticity factors kept by the process, and the other ranges are worked out again relative to
 * these. stageCalibration() writes the range's factors into the head image and, for range 0, the
 * shared factors into the chromaticity image. The saved factors are the ones the meter measured
 * with and are the base for each new calculation.
 */
#include "kvrangecalibration.h"

#include "internal/workedvalues.h"
#include <colorimeter/icolorimeter.h>
#include <tovani/commands/kvmeterparts.h>
#include <tovani/commit/calibrationstage.h>
#include <tovani/commit/calibrationsupport.h>
#include <tovani/commit/workedfrom.h>
#include <tovani/corrections/kvchromaticitycorrection.h>
#include <tovani/corrections/kvsystemcorrection.h>
#include <tovani/records/kvconfiguration.h>

#include <colorimeter/ireadings.h>
#include <colorimeter/lampdata.h>
#include <spectrane/colorimetry/tristimulus.h>

#include <QIODevice>
#include <QMap>
#include <QPointer>
#include <QTextStream>

#include <cmath>
#include <mutex>

namespace Tovani {
namespace Internal {

class KVRangeCalibrationPrivate
{
public:
    // Taken from the head image. It is 0 without a usable one, and the loops over channels then do
    // nothing.
    short channelCount = 0;
    quint32 lowCounts = 0;
    quint32 highCounts = 0;
    quint32 idealCounts = 0;
    quint32 maximumCounts = 0;
    // The factors a step recomputes on the capture thread while the editor
    // reads them on the main thread.
    mutable std::mutex factorLock;
    // The current and the saved value start out equal. Their quotient tells the other ranges how
    // far range 0 has moved the overall factor, so the saved value must stay put while the current
    // one is recomputed.
    double overallFactor = 0.0;
    double savedOverallFactor = 0.0;
    Spectrane::Tristimulus chromaticityFactor;
    Spectrane::Tristimulus savedChromaticityFactor;
    // The chromaticity image the saved overall and chromaticity factors
    // come from.
    WorkedFrom workedFrom;
};

using FactorKey = QPair<int, int>; // filter, channel

class KVRangeCalibrationStepPrivate
{
public:
    KVRangeCalibrationStep *owner = nullptr;
    // Null once the process is gone (a step an editor keeps may outlive it).
    QPointer<KVRangeCalibration> process;
    // The head correction the factors are read from in initialize(), so setCorrection() has to
    // come first.
    QSharedPointer<KVSystemCorrection> correction;
    KVMeterParts *colorimeter = nullptr;
    double suggestedValue = 0.0;
    // Guards both factor maps: the capture thread recomputes them while the
    // editor reads them on the main thread.
    mutable std::mutex factorLock;
    // The factors as the head image holds them. They do not change with a new reading, so that
    // working out the same reading twice gives the same result instead of applying the gain twice.
    QMap<FactorKey, float> savedFactors;
    QMap<FactorKey, float> currentFactors;
    // The head image the saved factors were read from, and the images the
    // meter held at the capture.
    WorkedFrom workedFrom;
};

namespace {

// A step reads the factors of all three filters from the image; the process uses just the filters
// of the meter, filters(), when it checks, writes and reports them.
constexpr Colorimeter::FilterType RangeFilters[]
    = { Colorimeter::PhotopicFilter, Colorimeter::RedFilter, Colorimeter::BlueFilter };

template<typename Record> bool rangeCalibrationUsable(QSharedPointer<Record> const &record)
{
    return record && !record->isEmpty();
}

// Three digits after the point: 0.01234 becomes 1.234e-02.
QString scientific(double value)
{
    return QString::number(value, 'e', 3);
}

// A ratio of a current to a saved factor; 1 when there is no saved factor to
// relate to (a meter without a chromaticity image), so that no factor of the
// other ranges becomes infinite.
double ratio(double current, double saved)
{
    // With a current factor of 1.5 and a saved one of 1.2 the ratio is 1.25. A saved value that is
    // not a number also fails the comparison and gives 1.
    return saved > 0.0 && std::isfinite(current) ? current / saved : 1.0;
}

// A channel's factor that brings what it measured to the target, from the
// factor it measured with; the saved factor when it measured nothing, 1 for
// a factor that is not above zero.
double aimedFactor(double saved, double target, double measured)
{
    // Written as a negated comparison so that a reading that is not a number keeps the saved
    // factor too; a test for zero or less would let it through.
    if (!(measured > 0.0))
        return saved;
    // A target of 100, a reading of 80 and a saved factor of 1.2 give 100 / 80 * 1.2 = 1.5.
    double const factor = target / measured * saved;
    return factor <= 0.0 ? 1.0 : factor;
}

// The saved overall and chromaticity factors read from the host's
// chromaticity image, which the calibration works from from then on.
void startFromChromaticity(KVRangeCalibrationPrivate &d,
                           QSharedPointer<KVChromaticityCorrection> const &chromaticity)
{
    // Zeros stand for no usable image. ratio() answers them with 1, so the other ranges are then
    // not rescaled.
    double overall = 0.0;
    Spectrane::Tristimulus factor;
    if (rangeCalibrationUsable(chromaticity)) {
        overall = chromaticity->overallFactor(Colorimeter::SecondSensor);
        factor = chromaticity->internalAccessoryChromaticityFactor(0);
        d.workedFrom.take(WorkedFrom::HeldImage::Chromaticity, 0, chromaticity->data());
    }
    // The image is read before the lock is taken, which is held just for the four assignments.
    // Setting current and saved alike makes their ratio 1 until range 0 is worked out, and drops
    // what had been worked out before.
    std::lock_guard<std::mutex> const lock(d.factorLock);
    d.savedOverallFactor = overall;
    d.overallFactor = overall;
    d.savedChromaticityFactor = factor;
    d.chromaticityFactor = factor;
}

} // namespace
} // namespace Internal

using namespace Internal;

// The process

KVRangeCalibration::KVRangeCalibration(KVCalibrationBundle *bundle, KVMeterParts *colorimeter)
    : KVFilterChannelCalibration(bundle, colorimeter, QStringLiteral("RangeCal%1%2.txt"),
                                 Commit::BoundToMeter)
    , d(new KVRangeCalibrationPrivate)
{ }

KVRangeCalibration::~KVRangeCalibration() = default;

short KVRangeCalibration::channelCount() const
{
    return d->channelCount;
}

QString KVRangeCalibration::channelLabel(short channel) const
{
    // Two channels have a label; for a higher number the label is a null string.
    return channel == 0 ? QStringLiteral("A") : channel == 1 ? QStringLiteral("B") : QString();
}

int KVRangeCalibration::lowCounts() const
{
    return int(d->lowCounts);
}
int KVRangeCalibration::highCounts() const
{
    return int(d->highCounts);
}
int KVRangeCalibration::idealCounts() const
{
    return int(d->idealCounts);
}
int KVRangeCalibration::maximumCounts() const
{
    return int(d->maximumCounts);
}

double KVRangeCalibration::savedCorrectionFactor(int range, Colorimeter::FilterType filter,
                                                 short channel) const
{
    // The range number is used as a place in the step list. This works because initialize()
    // appends the steps in range order. A number outside the list gives 0 as the factor, not an
    // error.
    auto *step = range >= 0 && range < steps().size()
        ? stepAs<KVRangeCalibrationStep>(steps().at(range))
        : nullptr;
    return step ? step->savedCorrectionFactor(filter, channel) : 0.0;
}

double KVRangeCalibration::correctionFactor(int range, Colorimeter::FilterType filter,
                                            short channel) const
{
    auto *step = range >= 0 && range < steps().size()
        ? stepAs<KVRangeCalibrationStep>(steps().at(range))
        : nullptr;
    return step ? step->correctionFactor(filter, channel) : 0.0;
}

int KVRangeCalibration::normalizerRange() const
{
    // The stored format relies on this choice: the step of this range is the one that also writes
    // the chromaticity image, and the others are recomputed after it.
    return 0;
}

double KVRangeCalibration::normalizedCorrectionFactor(int range, Colorimeter::FilterType filter,
                                                      short channel) const
{
    double const factor = correctionFactor(range, filter, channel);
    double const divisor = normalizer(channel);
    // Divides by the photopic factor of range 0 in the same channel: a factor of 1.5 with a
    // normalizer of 1.2 gives 1.25. While the normalizer has no factor yet and reads 0, the plain
    // factor is returned instead of a division by zero.
    return divisor > 0.0 ? factor / divisor : factor;
}

double KVRangeCalibration::normalizer(short channel) const
{
    return correctionFactor(normalizerRange(), Colorimeter::PhotopicFilter, channel);
}

double KVRangeCalibration::overallFactor() const
{
    // The lock is a std::mutex, which one thread cannot take twice. Code that holds it must use
    // the fields and not call this getter or the setters below.
    std::lock_guard<std::mutex> const lock(d->factorLock);
    return d->overallFactor;
}
double KVRangeCalibration::savedOverallFactor() const
{
    return d->savedOverallFactor;
}
Spectrane::Tristimulus KVRangeCalibration::chromaticityFactor() const
{
    std::lock_guard<std::mutex> const lock(d->factorLock);
    return d->chromaticityFactor;
}
Spectrane::Tristimulus KVRangeCalibration::savedChromaticityFactor() const
{
    return d->savedChromaticityFactor;
}
void KVRangeCalibration::setOverallFactor(double factor) const
{
    std::lock_guard<std::mutex> const lock(d->factorLock);
    d->overallFactor = factor;
}
void KVRangeCalibration::setChromaticityFactor(Spectrane::Tristimulus const &factor) const
{
    std::lock_guard<std::mutex> const lock(d->factorLock);
    d->chromaticityFactor = factor;
}

void KVRangeCalibration::updateRelativeRanges() const
{
    for (Meter::CalibrationStepPtr const &step : steps()) {
        auto *range = stepAs<KVRangeCalibrationStep>(step);
        // The normalizer range is left out because its own updateFactor() is what calls this
        // method; working it out again from here would lead straight back.
        if (range && range->rangeIndex() != normalizerRange())
            range->recompute();
    }
}

bool KVRangeCalibration::isCalibrationSupported() const
{
    return true;
}
bool KVRangeCalibration::isCalibrationInterdependentBetweenSteps() const
{
    // A new result for range 0 changes the factors of the other ranges, so the steps cannot be
    // treated as independent of each other.
    return true;
}

bool KVRangeCalibration::initialize()
{
    // Steps, factors and the note of the images used are emptied before the configuration is asked
    // for, so that nothing of an earlier meter remains when there is none to read.
    stepList().clear();
    d->channelCount = 0;
    d->overallFactor = 0.0;
    d->savedOverallFactor = 0.0;
    d->chromaticityFactor = Spectrane::Tristimulus();
    d->savedChromaticityFactor = Spectrane::Tristimulus();
    d->workedFrom.clear();
    bindToMeter();
    KVConfiguration *configuration = openConfiguration(layer());
    // No open meter to read from counts as success with an empty step list, not as an error.
    if (!configuration)
        return true;
    QSharedPointer<KVChromaticityCorrection> const chromaticity
        = layer()->records().chromaticityCorrection();
    QSharedPointer<KVSystemCorrection> const head = layer()->records().headCorrection();
    Spectrane::RadiometricType const type = defaultRadiometricType(configuration);

    Colorimeter::SensorId const primary = Colorimeter::PrimarySensor;
    readRangesAndFilters(*configuration);
    d->lowCounts = 464000;
    d->highCounts = 560000;
    d->idealCounts = quint32(configuration->idealCounts(0, primary));
    d->maximumCounts = quint32(configuration->overloadCounts(primary));

    QList<QSharedPointer<Colorimeter::IRange>> const ranges = configuration->ranges(primary);
    // One step for each range, in the configuration's order. Place in the list and range index
    // must stay the same number, as correctionFactor() and factorRefusal() find a range's step by
    // its place.
    for (int i = 0; i < ranges.size(); ++i)
        stepList().append(Meter::CalibrationStepPtr(
            new KVRangeCalibrationStep(this, layer(), type, short(i), ranges.at(i))));
    // The number of channels comes from the head image and not from the configuration. Without a
    // usable image it stays 0 and no factor is worked out or written.
    if (rangeCalibrationUsable(head))
        d->channelCount = head->rangeChannelCount();
    startFromChromaticity(*d, chromaticity);
    return true;
}

bool KVRangeCalibration::initialize(Meter::CalibrationStepPtr const &step)
{
    Colorimeter::IColorimeter *meter = openMeter();
    if (!meter)
        return false;
    auto *range = stepAs<KVRangeCalibrationStep>(step);
    if (!range)
        return reportError(layer(), -305, tr("Invalid range calibration setup"));
    // Tested before the step and the meter's settings are changed, so a refusal leaves both as
    // they were.
    if (meter->meterType() == 102)
        return reportError(layer(), -305,
                           tr("This calibration is not supported for this meter type"));
    // The record has to be set before the step's initialize(), which reads the saved factors from
    // it. That call also puts the current factors back to the saved ones, so values worked out
    // earlier for this step are dropped.
    range->setCorrection(layer()->records().headCorrection());
    range->initialize();

    Colorimeter::SensorId const primary = Colorimeter::PrimarySensor;
    meter->setColorimeterMode(Colorimeter::PhotometricMode);
    // Exposure and range are both set by hand. An automatic range could leave the one this step is
    // for, and the factors would then be stored under the wrong range. The exposure starts at the
    // minimum the configuration gives.
    meter->setExposureMode(Colorimeter::ManualExposure, primary);
    meter->setExposure(layer()->session().config()->minimumExposureTime(0, primary), primary);
    meter->setRangeMode(Colorimeter::ManualRange, primary);
    meter->setRange(range->rangeIndex(), primary);
    meter->setUserCorrectionMode(Colorimeter::NoUserCorrection);
    meter->setAverage(average());
    meter->setSensitivityMode(Colorimeter::ExtendedSensitivity);
    meter->setSyncMode(Colorimeter::NoSync);
    meter->setSyncFrequency(120.0);
    return true;
}

bool KVRangeCalibration::measure(Meter::CalibrationStepPtr const &step, int)
{
    clearAbortRequest();
    Colorimeter::IColorimeter *meter = openMeter();
    if (!meter)
        return false;
    // The interface is looked up by its identifier. qt_metacast() gives null for a step without it
    // and otherwise an untyped pointer to that interface, which is why the cast has to name
    // exactly the same type.
    auto *range = step && step->qt_metacast(Colorimeter_RangeCalibrationStep_iid)
        ? static_cast<Colorimeter::RangeCalibrationStep *>(
            step->qt_metacast(Colorimeter_RangeCalibrationStep_iid))
        : nullptr;
    if (!range)
        return reportError(layer(), -300, tr("Invalid step"));
    Colorimeter::SensorId const primary = Colorimeter::PrimarySensor;
    // Mode and range are set again in case they were changed since the setup. The exposure time is
    // not, so one chosen after initialize(step) is kept for the capture.
    meter->setColorimeterMode(Colorimeter::PhotometricMode);
    meter->setExposureMode(Colorimeter::ManualExposure, primary);
    meter->setRangeMode(Colorimeter::ManualRange, primary);
    meter->setRange(range->rangeIndex(), primary);
    emit setupChanged();
    // The calibration starts from what the meter holds at its first
    // capture: records another program changed since the meter opened
    // would be refused at Finish.
    HeldImages const changed = readImagesAfresh(
        { { WorkedFrom::HeldImage::Head, 0 }, { WorkedFrom::HeldImage::Chromaticity, 0 } });
    // Reads the shared factors anew and drops the ones worked out by range 0, because they were
    // relative to an image the meter no longer holds.
    if (changed.contains({ WorkedFrom::HeldImage::Chromaticity, 0 }))
        startFromChromaticity(*d, layer()->records().chromaticityCorrection());
    if (changed.contains({ WorkedFrom::HeldImage::Head, 0 })) {
        // The one head image holds the factors of all ranges, so a change of it concerns each
        // step, not just the one being measured. This comes before the capture: the new reading
        // has to be worked out from the new saved factors.
        for (Meter::CalibrationStepPtr const &each : qAsConst(stepList()))
            if (auto *own = stepAs<KVRangeCalibrationStep>(each))
                own->initialize();
    }

    bool const measured = meter->measure();
    if (measured) {
        Meter::IReadingPtr reading = meter->reading();
        // A reading without colorimeter data is dropped, and the step then gets a null reading in
        // place of its old one.
        if (!dynamic_cast<Colorimeter::IColorimeterReading *>(reading.data()))
            reading.reset();
        // The meter measured with the images the host holds for it now.
        if (auto *own = stepAs<KVRangeCalibrationStep>(step)) {
            if (QSharedPointer<KVSystemCorrection> const head = layer()->records().headCorrection())
                own->workedFrom().captured(WorkedFrom::HeldImage::Head, 0, head->data());
            if (QSharedPointer<KVChromaticityCorrection> const chromaticity
                = layer()->records().chromaticityCorrection())
                own->workedFrom().captured(WorkedFrom::HeldImage::Chromaticity, 0,
                                           chromaticity->data());
        }
        range->setReading(reading);
    }
    return unlessAborted(measured);
}

bool KVRangeCalibration::abort(Meter::CalibrationStepPtr const &)
{
    return requestAbort();
}

bool KVRangeCalibration::runCalibrationChecks(Meter::CalibrationStepPtr const &step)
{
    Colorimeter::IColorimeter *meter = openMeter();
    if (!meter)
        return false;
    auto *range = stepAs<Colorimeter::RangeCalibrationStep>(step);
    if (!range || !isValidStep(step))
        return reportError(layer(), -305, tr("Invalid step"));
    auto const *reading = dynamic_cast<Colorimeter::IColorimeterReading *>(range->reading().data());
    // The step needs a reading whose tristimulus values are valid for the 2 degree observer;
    // without a reading the cast is null and the result false.
    return reading && reading->tristimulus(Spectrane::CIE1931_2Degree).isValid();
}

bool KVRangeCalibration::stageCalibration(Meter::CalibrationStepPtr const &step,
                                          CalibrationStage &stage)
{
    if (!runCalibrationChecks(step))
        return false;
    QDateTime time = CalibrationClock::now();
    auto *range = stepAs<KVRangeCalibrationStep>(step);
    if (!range)
        return reportError(layer(), -305, tr("Invalid step"));
    // A step without a lamp passes this test. One that has a lamp must have a valid spectrum,
    // since the red and blue targets are taken from it.
    if (range->lampData() && !range->lampData()->spectrum().isValid())
        return reportError(layer(), -304, tr("Invalid lamp data"));
    // The meter's image as the host holds it now: after a reconnection the
    // step's own record is an earlier copy.
    QSharedPointer<KVSystemCorrection> head = layer()->records().headCorrection();
    if (!head)
        head = range->headCorrection();
    // Just range 0 writes the shared factors, so just range 0 needs a usable chromaticity image.
    // For another range the pointer stays null and is not asked for below.
    bool const normalizer = range->rangeIndex() == normalizerRange();
    QSharedPointer<KVChromaticityCorrection> const chromaticity = normalizer
        ? layer()->records().chromaticityCorrection()
        : QSharedPointer<KVChromaticityCorrection>();
    // Both images are checked before either is changed: the range 0 factors
    // belong with the overall and chromaticity factors.
    if (!rangeCalibrationUsable(head) || (normalizer && !rangeCalibrationUsable(chromaticity)))
        return reportError(layer(), -303, tr("Correction is not set"));
    // Set ahead of the refusals because their messages name the step by this title.
    stage.title = range->title(0);
    QString const refused
        = WorkedValues::referenceRefusal(range->correctedValue(), range->correctedValueFactor(),
                                         range->correctedValueUnits(), range->radiometricType());
    if (!refused.isEmpty())
        return reportError(layer(), -305, WorkedValues::retypeReference(refused, stage.title));
    // The last check before the images are touched. A refusal from here on would leave the head
    // record half changed, so new checks belong above stage.remember().
    QString const refusal = factorRefusal(*range, normalizer);
    if (!refusal.isEmpty())
        return reportError(layer(), -305, WorkedValues::retypeOrCapture(refusal, stage.title));

    if (range->reading())
        time = range->reading()->timeStamp();
    KVConfiguration *configuration = layer()->session().config();
    // Must stand before the first setter, while the record still holds the old values.
    stage.remember(head.data());
    head->setSerialNumber(configuration->serialNumber());
    head->setModel(configuration->model());
    head->setTimeStamp(time);
    // Writes the factors of this step's range for the channels and filters the meter has; the head
    // image's factors of other ranges stay as they are.
    for (short channel = 0; channel < channelCount(); ++channel)
        for (Colorimeter::FilterType filter : filters())
            head->setRangeFactor(range->rangeIndex(), filter, channel,
                                 float(range->correctionFactor(filter, channel)));
    stage.keepsConfiguration = true;
    stage.writeHeadCorrection(head->data(), imageFileName(layer(), QStringLiteral("kvsystem")));
    // The step brings the head image it started from and the images held at its capture; the
    // process brings the chromaticity image. The second matters for ranges other than 0 as well,
    // as their factors were divided by the change in the overall and chromaticity factors.
    stage.workFrom(range->workedFrom());
    stage.workFrom(d->workedFrom);
    if (!normalizer)
        return true;

    stage.remember(chromaticity.data());
    chromaticity->setSerialNumber(configuration->serialNumber());
    chromaticity->setModel(configuration->model());
    chromaticity->setTimeStamp(time);
    // The same places that startFromChromaticity() reads: the overall factor of the second sensor
    // and the chromaticity factor at index 0. Reading and writing have to change together.
    chromaticity->setOverallFactor(float(d->overallFactor), Colorimeter::SecondSensor);
    chromaticity->setInternalAccessoryChromaticityFactor(0, d->chromaticityFactor);
    stage.writeChromaticityCorrection(chromaticity->data(),
                                      imageFileName(layer(), QStringLiteral("kvchroma")));
    return true;
}

QString KVRangeCalibration::factorRefusal(KVRangeCalibrationStep const &range,
                                          bool normalizer) const
{
    using Held = WorkedValues::HeldFactor;
    // The held factors the step's values were worked out from: its range's
    // own, and the overall and chromaticity factors every range is relative
    // to.
    QList<Held> workedFrom;
    auto ownName = [this](Colorimeter::FilterType filter, short channel) {
        return tr("the %1 factor of channel %2").arg(filterName(filter), channelLabel(channel));
    };
    auto ownPlace = [this, &range](Colorimeter::FilterType filter, short channel) {
        return WorkedValues::rangePlace(range.rangeName(), channel, filterName(filter));
    };
    // Collects the held factors behind the result first, so that the refusals below can be given
    // the whole list of values that went into the calculation.
    for (short channel = 0; channel < channelCount(); ++channel)
        for (Colorimeter::FilterType filter : filters())
            workedFrom.append({ ownName(filter, channel),
                                range.savedCorrectionFactor(filter, channel),
                                ownPlace(filter, channel) });
    // Every other range is relative to what the normalizer range works out.
    auto const *normalizing = stepAs<KVRangeCalibrationStep>(steps().value(normalizerRange()));
    // For range 0 itself this part is left out, as its factors are in the list already. With an
    // empty step list value() gives a null step pointer instead of failing.
    if (normalizing && normalizing != &range) {
        for (short channel = 0; channel < channelCount(); ++channel)
            for (Colorimeter::FilterType filter : filters())
                workedFrom.append(
                    { tr("the %1 factor of range %2, channel %3")
                          .arg(filterName(filter), normalizing->rangeName(), channelLabel(channel)),
                      normalizing->savedCorrectionFactor(filter, channel),
                      WorkedValues::rangePlace(normalizing->rangeName(), channel,
                                               filterName(filter)) });
    }
    // X carries the red and Z the blue factor. Y is not listed, because updateFactor() sets it to
    // 1 and leaves the photopic gain to the overall factor.
    Spectrane::Tristimulus const saved = savedChromaticityFactor();
    Held const overall { tr("the overall factor"), savedOverallFactor(),
                         WorkedValues::photometricPlace(QStringLiteral("Overall")) };
    Held const red { tr("the red chromaticity factor"), saved.X(),
                     WorkedValues::chromaticityPlace(QStringLiteral("Overall"),
                                                     filterName(Colorimeter::RedFilter)) };
    Held const blue { tr("the blue chromaticity factor"), saved.Z(),
                      WorkedValues::chromaticityPlace(QStringLiteral("Overall"),
                                                      filterName(Colorimeter::BlueFilter)) };
    workedFrom << overall << red << blue;

    QString refusal;
    for (short channel = 0; channel < channelCount(); ++channel) {
        for (Colorimeter::FilterType filter : filters()) {
            // Tested as the float that setRangeFactor() will be given, so that the value checked
            // is the value stored. The first refusal ends the search.
            refusal = WorkedValues::factorRefusal(
                ownName(filter, channel), double(float(range.correctionFactor(filter, channel))),
                range.savedCorrectionFactor(filter, channel), ownPlace(filter, channel),
                workedFrom);
            if (!refusal.isEmpty())
                return refusal;
        }
    }
    // The other ranges do not write the overall and chromaticity factors, so they are not refused
    // on their account.
    if (!normalizer)
        return QString();
    Spectrane::Tristimulus const chromaticity = chromaticityFactor();
    refusal = WorkedValues::factorRefusal(overall.name, overallFactor(), overall.held,
                                          overall.place, workedFrom);
    if (refusal.isEmpty())
        refusal = WorkedValues::factorRefusal(red.name, chromaticity.X(), red.held, red.place,
                                              workedFrom);
    if (refusal.isEmpty())
        refusal = WorkedValues::factorRefusal(blue.name, chromaticity.Z(), blue.held, blue.place,
                                              workedFrom);
    return refusal;
}

bool KVRangeCalibration::log(QIODevice &device, QList<Meter::CalibrationStepPtr> const &steps,
                             Colorimeter::CalibrationMode mode)
{
    auto const heading = [](Colorimeter::IColorimeter &meter) {
        return QStringLiteral("\n   using Aperture:%1 Accessory:%2")
            .arg(meter.apertureName(meter.currentAperture()),
                 meter.accessoryName(meter.currentPrimaryAccessory()));
    };
    bool const detailed = verbosity() == Colorimeter::DetailedVerbosity;
    auto const body = [this, &steps, detailed](QTextStream &out, Colorimeter::IColorimeter &) {
        for (Meter::CalibrationStepPtr const &entry : steps) {
            auto *range = stepAs<KVRangeCalibrationStep>(entry);
            // Below detailed verbosity no step prints a line; the report is then just what
            // writeReport() puts around the body.
            if (!detailed || !range)
                continue;
            // The shared factors belong to range 0 and are printed once, ahead of that range's own
            // block.
            if (range->rangeIndex() == normalizerRange()) {
                out << QStringLiteral("Overall C.F : %1\n").arg(scientific(d->overallFactor));
                out << QStringLiteral("Chromaticity C.F : Photopic = %1 Red = %2 Blue = %3\n")
                           .arg(scientific(d->chromaticityFactor.Y()),
                                scientific(d->chromaticityFactor.X()),
                                scientific(d->chromaticityFactor.Z()));
                out << '\n';
            }
            // The reading is multiplied by the reference's unit factor so that both numbers are in
            // the printed unit: a measured 50 with a factor of 2 is shown as 1.000e+02.
            // updateFactor() goes the other way and divides the reference.
            out << QStringLiteral("Factors for Range %1: Reference = %2, Measured = %3, "
                                  "Units = %4 \n")
                       .arg(range->rangeName(), scientific(range->correctedValue()),
                            scientific(range->measuredValue() * range->correctedValueFactor()),
                            range->correctedValueUnits());
            for (Colorimeter::FilterType filter : filters()) {
                out << QStringLiteral("  %1 : ").arg(filterName(filter).rightJustified(10, ' '));
                for (short channel = 0; channel < channelCount(); ++channel)
                    out << QStringLiteral(" C.F %1 = %2 ")
                               .arg(channelLabel(channel),
                                    scientific(range->correctionFactor(filter, channel)));
                out << '\n';
            }
            out << '\n';
        }
    };
    // The range report ends with an empty line.
    return writeReport(device, mode, Colorimeter::CalibrateMode,
                       QStringLiteral("Range calibration"), body, heading)
        && device.write("\n", 1) == 1;
}

// The step

KVRangeCalibrationStep::KVRangeCalibrationStep(KVRangeCalibration *process,
                                               KVMeterParts *colorimeter,
                                               Spectrane::RadiometricType type, short rangeIndex,
                                               QSharedPointer<Colorimeter::IRange> range)
    : Colorimeter::RangeCalibrationStep(qobject_cast<Colorimeter::ICalibrationProcess *>(process),
                                        type, rangeIndex, std::move(range))
    , d(new KVRangeCalibrationStepPrivate)
{
    d->owner = this;
    d->process = process;
    d->colorimeter = colorimeter;
    // A new lamp or reference value is worked out at once against the stored reading.
    // updateFactor() returns without a change while one of them is still missing, so the order in
    // which they arrive does not matter.
    connect(this, &Colorimeter::ICalibrationStep::lampDataChanged, this,
            &KVRangeCalibrationStep::updateFactor);
    connect(this, &Colorimeter::ICalibrationStep::referenceChanged, this,
            &KVRangeCalibrationStep::updateFactor);
}

KVRangeCalibrationStep::~KVRangeCalibrationStep() = default;

bool KVRangeCalibrationStep::initialize()
{
    Colorimeter::IColorimeter *meter = meterOf(d->colorimeter);
    if (!meter)
        return false;
    if (!meter->isOpen())
        return reportError(d->colorimeter, -300, tr("Meter is unavailable for calibration"));
    d->suggestedValue = 0.0;
    QMap<FactorKey, float> saved;
    bool const usable = rangeCalibrationUsable(d->correction);
    if (usable) {
        // All channels of the image are read here, whatever the process counts as its channels,
        // but just for this step's range.
        for (short channel = 0; channel < d->correction->rangeChannelCount(); ++channel)
            for (Colorimeter::FilterType filter : RangeFilters)
                saved.insert(FactorKey(filter, channel),
                             d->correction->rangeFactor(rangeIndex(), filter, channel));
    }
    {
        // Both maps change under one lock, so a reader does not see new saved factors beside old
        // current ones. The values were gathered beforehand to keep the lock short.
        std::lock_guard<std::mutex> const lock(d->factorLock);
        d->savedFactors = saved;
        d->currentFactors = saved;
    }
    // Noted even when there is no usable image, then as empty data, so that the note does not go
    // on naming an earlier image.
    d->workedFrom.take(WorkedFrom::HeldImage::Head, 0,
                       usable ? d->correction->data() : QByteArray());
    // By now the maps are empty: savedCorrectionFactor() gives 1 and correctionFactor() 0 until an
    // image is there.
    if (!usable)
        return reportError(d->colorimeter, -303, tr("Correction is not set"));
    return true;
}

double KVRangeCalibrationStep::suggestedValue() const
{
    return d->suggestedValue;
}

void KVRangeCalibrationStep::setSuggestedValue(double value)
{
    d->suggestedValue = value;
}

double KVRangeCalibrationStep::calculateSuggestedValue(int index, double value) const
{
    // Scales a value to suit the range given by index: 700 becomes 200 for range 1, 100 becomes 50
    // for range 2 and 24 for range 3. Range 0 and those above 3 take the value unchanged.
    switch (index) {
    case 1:
        return value * 2.0 / 7.0;
    case 2:
        return value * 0.5;
    case 3:
        return value * 0.24;
    default:
        return value;
    }
}

Colorimeter::CorrectionPtr KVRangeCalibrationStep::correction()
{
    return d->correction;
}

Colorimeter::CorrectionEditorPtr KVRangeCalibrationStep::correctionEditor()
{
    // The same record as correction() gives, so changes made through the editor are seen there
    // too.
    return d->correction;
}

double KVRangeCalibrationStep::savedCorrectionFactor(Colorimeter::FilterType filter,
                                                     int channel) const
{
    std::lock_guard<std::mutex> const lock(d->factorLock);
    float const saved = d->savedFactors.value(FactorKey(filter, channel), 0.0f);
    return saved > 0.0f ? double(saved) : 1.0;
}

double KVRangeCalibrationStep::correctionFactor(Colorimeter::FilterType filter, int channel) const
{
    std::lock_guard<std::mutex> const lock(d->factorLock);
    return double(d->currentFactors.value(FactorKey(filter, channel), 0.0f));
}

void KVRangeCalibrationStep::setCorrectionFactor(Colorimeter::FilterType filter, int channel,
                                                 double factor)
{
    std::lock_guard<std::mutex> const lock(d->factorLock);
    // Kept as a float, the precision of the head image, so the editor shows what will be stored.
    d->currentFactors.insert(FactorKey(filter, channel), float(factor));
}

void KVRangeCalibrationStep::setCorrection(QSharedPointer<KVSystemCorrection> correction)
{
    d->correction = std::move(correction);
}

QSharedPointer<KVSystemCorrection> KVRangeCalibrationStep::headCorrection() const
{
    return d->correction;
}

WorkedFrom &KVRangeCalibrationStep::workedFrom() const
{
    return d->workedFrom;
}

void KVRangeCalibrationStep::updateFactor()
{
    // Null when the process has been destroyed before the step; the test below then leaves the
    // factors as they are.
    KVRangeCalibration *process = d->process;
    Meter::IReadingPtr const stored = reading();
    auto const *counts = dynamic_cast<Colorimeter::IColorimeterReading *>(stored.data());
    QSharedPointer<Colorimeter::LampData> const lamp = lampData();
    if (!counts || !lamp || !process)
        return;
    Spectrane::Tristimulus const reference
        = lamp->spectrum().tristimulus(Spectrane::CIE1931_2Degree);
    bool const normalizing = rangeIndex() == process->normalizerRange();
    double overallRatio = 1.0;
    double ratioX = 1.0, ratioY = 1.0, ratioZ = 1.0;
    if (!normalizing) {
        // The reading was taken with the saved shared factors, but the range will be used with the
        // current ones. The ratios hold that difference so that it can be divided out at the end.
        // For range 0 they stay at 1, since it is what sets the current ones.
        overallRatio = ratio(process->overallFactor(), process->savedOverallFactor());
        Spectrane::Tristimulus const current = process->chromaticityFactor();
        Spectrane::Tristimulus const saved = process->savedChromaticityFactor();
        ratioX = ratio(current.X(), saved.X());
        ratioY = ratio(current.Y(), saved.Y());
        ratioZ = ratio(current.Z(), saved.Z());
    }
    double value = correctedValue();
    // Brings the reference into the unit of the reading: a reference of 200 with a factor of 2
    // gives a target of 100. A factor of zero or less leaves the value alone.
    if (correctedValueFactor() > 0.0)
        value /= correctedValueFactor();
    // Without a reference luminance the lamp gives no chromaticity to aim at;
    // the red and blue factors then keep their saved values.
    bool const chromaticTargets = reference.Y() > 0.0 && std::isfinite(reference.Y());
    double const targetY = value;
    // The lamp gives the colour and the reference value the level. For a lamp with X = 95 and Y =
    // 100 and a value of 50, the red target is 95 / 100 * 50 = 47.5.
    double const targetX = chromaticTargets ? reference.X() / reference.Y() * value : 0.0;
    double const targetZ = chromaticTargets ? reference.Z() / reference.Y() * value : 0.0;

    short const channels = process->channelCount();
    QVector<double> fY(channels), fX(channels), fZ(channels);
    double NY = 1.0, NX = 1.0, NZ = 1.0;
    double overall = process->overallFactor();
    Spectrane::Tristimulus const channel0
        = counts->tristimulusChannel(0, Spectrane::CIE1931_2Degree);
    for (short c = 0; c < channels; ++c) {
        Spectrane::Tristimulus const measured
            = counts->tristimulusChannel(c, Spectrane::CIE1931_2Degree);
        double mX = measured.X(), mY = measured.Y(), mZ = measured.Z();
        if (c > 0) {
            // In the channels after the first, a component of exactly 1.0 is replaced by that of
            // channel 0, each component on its own. It would otherwise be used as a reading and
            // give a factor close to the target itself.
            if (mY == 1.0)
                mY = channel0.Y();
            if (mX == 1.0)
                mX = channel0.X();
            if (mZ == 1.0)
                mZ = channel0.Z();
        }
        // Starts from the saved factor, not the current one. The reading was made with the saved
        // one, and repeated calls would otherwise multiply the gain again.
        double y = aimedFactor(savedCorrectionFactor(Colorimeter::PhotopicFilter, c), targetY, mY);
        double x = chromaticTargets
            ? aimedFactor(savedCorrectionFactor(Colorimeter::RedFilter, c), targetX, mX)
            : savedCorrectionFactor(Colorimeter::RedFilter, c);
        double z = chromaticTargets
            ? aimedFactor(savedCorrectionFactor(Colorimeter::BlueFilter, c), targetZ, mZ)
            : savedCorrectionFactor(Colorimeter::BlueFilter, c);
        if (normalizing) {
            // Channel 0 has to come first because it sets the divisors for the channels after it.
            // If it gives y = 1.2, x = 1.5 and z = 0.9 with a saved overall factor of 2, then NY =
            // 1.2, the overall factor is 2.4, NX = 1.25 and NZ = 0.75, and its own three factors
            // become 1. A second channel with 1.26, 1.65 and 0.945 keeps 1.05, 1.1 and 1.05, its
            // difference from the first.
            if (c == 0) {
                NY = y;
                double const saved = process->savedOverallFactor();
                overall = (saved > 0.0 ? saved : 1.0) * NY;
            }
            y /= NY;
            x /= NY;
            z /= NY;
            if (c == 0) {
                NX = x;
                NZ = z;
            }
            x /= NX;
            z /= NZ;
        }
        fY[c] = y;
        fX[c] = x;
        fZ[c] = z;
    }
    for (short c = 0; c < channels; ++c) {
        // Divides out what range 0 has moved into the shared factors. A red factor of 1.32 with a
        // chromaticity ratio of 1.1 and an overall ratio of 1.2 becomes 1.32 / 1.32 = 1, as the
        // shared factors already supply that gain.
        setCorrectionFactor(Colorimeter::PhotopicFilter, c, fY[c] / (ratioY * overallRatio));
        setCorrectionFactor(Colorimeter::RedFilter, c, fX[c] / (ratioX * overallRatio));
        setCorrectionFactor(Colorimeter::BlueFilter, c, fZ[c] / (ratioZ * overallRatio));
    }
    if (normalizing) {
        // Both shared factors must be stored before updateRelativeRanges() below, because the
        // other steps read them back from the process to form their ratios.
        process->setOverallFactor(overall);
        process->setChromaticityFactor(Spectrane::Tristimulus(NX, 0.0, 1.0, NZ));
    }
    // Sent after the factors are stored, so that a listener that reads them at once gets the new
    // values.
    emit correctionFactorChanged(rangeIndex());
    // A new reference or reading of the normalizer range changes what every
    // other range's factors are relative to.
    if (normalizing)
        process->updateRelativeRanges();
}

} // namespace Tovani
