/*
 * Measures the dark offsets of a meter for each range and filter at a minimum and a maximum
 * exposure, and stages them for the head correction. The process makes one step, loads it with the
 * stored offsets, captures through the command layer and puts the raw counts into the step;
 * stageCalibration() later copies them into the head. Offset 0 stands for the minimum exposure and
 * offset 1 for the maximum throughout. Captures run on another thread than the window, so one lock
 * guards the announced setup and another the measured offsets. Both are plain mutexes and must not
 * be taken twice by one thread.
 */
#include "kvdarkcalibration.h"

#include "hardwareperformance.h"
#include <tovani/commands/kvcommandlayer.h>
#include <tovani/commit/calibrationstage.h>
#include <tovani/commit/calibrationsupport.h>
#include <tovani/corrections/kvsystemcorrection.h>
#include <tovani/kvcolorimeter.h>
#include <tovani/records/kvconfiguration.h>
#include <tovani/records/kvsetup.h>

#include <colorimeter/ireadings.h>
#include <meter/busyhelper.h>

#include <QMap>
#include <QTextStream>

#include <mutex>

namespace Tovani {
namespace Internal {

using DarkKey = QPair<short, short>; // range, filter
using DarkMap = QMap<DarkKey, int>;

class KVDarkCalibrationPrivate
{
public:
    // While a capture sets range and exposure on its pool thread, the setup
    // it announces is described there, and the main thread reads that
    // description instead of the meter's setup being rewritten.
    mutable std::mutex setupLock;
    // True from the first setup a capture announces until that capture ends; read and written
    // under setupLock, like the description below.
    bool capturing = false;
    QList<QPair<QString, QString>> announcedSetup;
    // Both exposures are in seconds; log() multiplies them by 1000 to print milliseconds.
    double minimumExposure = 0.0;
    double maximumExposure = 0.0;
    int lowLimit0 = 0;
    int highLimit0 = 0;
    int lowLimit1 = 0;
    int highLimit1 = 0;
    short offsetCount = 0;
};

class KVDarkCalibrationStepPrivate
{
public:
    KVDarkCalibrationStep *owner = nullptr;
    KVDarkCalibration *process = nullptr;
    QSharedPointer<KVSystemCorrection> correction;
    KVCommandLayer *meter = nullptr;
    // The measured maps start as the stored offsets and are overwritten by the captures.
    DarkMap minimumOffsets;
    DarkMap maximumOffsets;
    // The offsets as the correction held them at the last startFromCorrection(). Captures leave
    // them alone, so old and new values can be compared.
    DarkMap savedMinimumOffsets;
    DarkMap savedMaximumOffsets;
    QDateTime timeStamp;
    // The capture task writes the measured offsets while the editor reads
    // them on the main thread: every access to the two measured maps holds it.
    mutable std::mutex offsetsLock;

    // Gives the measured map for offset 0 or 1 and null for other numbers. It takes no lock
    // itself, so the caller must hold offsetsLock while it uses the map.
    DarkMap *slot(short offset)
    {
        return offset == 0 ? &minimumOffsets : offset == 1 ? &maximumOffsets : nullptr;
    }
    DarkMap const *savedSlot(short offset) const
    {
        return offset == 0 ? &savedMinimumOffsets : offset == 1 ? &savedMaximumOffsets : nullptr;
    }
};

namespace {

// measure() stores these filters and stageCalibration() writes them. Both must walk the same list:
// a filter that is staged but not captured would carry its old offset, or 0, into the head.
constexpr Colorimeter::FilterType DarkFilters[]
    = { Colorimeter::PhotopicFilter, Colorimeter::RedFilter, Colorimeter::BlueFilter };

// The head correction a process works on, when the meter has given one.
bool usable(QSharedPointer<KVSystemCorrection> const &correction)
{
    return correction && !correction->isEmpty();
}

} // namespace
} // namespace Internal

using namespace Internal;

// The process

KVDarkCalibration::KVDarkCalibration(KVCalibrationBundle *bundle, KVCommandLayer *meter)
    : KVFilterChannelCalibration(bundle, meter, QStringLiteral("DarkCal%1%2.txt"))
    , d(new KVDarkCalibrationPrivate)
{
    followMeter();
}

KVDarkCalibration::~KVDarkCalibration() = default;

short KVDarkCalibration::offsetCount() const
{
    return d->offsetCount;
}

double KVDarkCalibration::offsetExposure(short offset) const
{
    return offset == 0 ? minimumExposure() : offset == 1 ? maximumExposure() : 0.0;
}

int KVDarkCalibration::offsetLoLimit(short offset) const
{
    return offset == 0 ? d->lowLimit0 : offset == 1 ? d->lowLimit1 : 0;
}

int KVDarkCalibration::offsetHiLimit(short offset) const
{
    return offset == 0 ? d->highLimit0 : offset == 1 ? d->highLimit1 : 0;
}

// This setter and those for the limits can be const because they write through the d pointer. An
// offset other than 0 or 1 is ignored.
void KVDarkCalibration::setOffsetExposure(short offset, double exposure) const
{
    if (offset == 0)
        setMinimumExposure(exposure);
    else if (offset == 1)
        setMaximumExposure(exposure);
}

void KVDarkCalibration::setOffsetLoLimit(short offset, int limit) const
{
    if (offset == 0)
        d->lowLimit0 = limit;
    else if (offset == 1)
        d->lowLimit1 = limit;
}

void KVDarkCalibration::setOffsetHiLimit(short offset, int limit) const
{
    if (offset == 0)
        d->highLimit0 = limit;
    else if (offset == 1)
        d->highLimit1 = limit;
}

QString KVDarkCalibration::offsetLabel(short offset) const
{
    return offset == 0 ? QStringLiteral("Min.") : offset == 1 ? QStringLiteral("Max.") : QString();
}

// Does not depend on a bundle, unlike the answer of the common base.
bool KVDarkCalibration::isCalibrationSupported() const
{
    return true;
}

// The lock stays held while the base reads the meter's setup, so a capture that starts meanwhile
// waits before it announces its own. The base must therefore not call back into this method.
QList<QPair<QString, QString>> KVDarkCalibration::setupParameters() const
{
    std::lock_guard<std::mutex> locker(d->setupLock);
    if (d->capturing)
        return d->announcedSetup;
    return KVFilterChannelCalibration::setupParameters();
}

double KVDarkCalibration::minimumExposure() const
{
    return d->minimumExposure;
}
void KVDarkCalibration::setMinimumExposure(double exposure) const
{
    d->minimumExposure = exposure;
}
double KVDarkCalibration::maximumExposure() const
{
    return d->maximumExposure;
}
void KVDarkCalibration::setMaximumExposure(double exposure) const
{
    d->maximumExposure = exposure;
}

// Prepares the process and its single step, but not the exposures, which initialize(step) sets.
// The list is cleared before the meter is checked, so a closed meter leaves no steps behind.
bool KVDarkCalibration::initialize()
{
    stepList().clear();
    readAfreshFromStart();
    if (!isMeterOpen(layer()))
        return false;
    KVConfiguration *configuration = layer()->config();
    Spectrane::RadiometricType const type = defaultRadiometricType(configuration);
    // The number of offsets comes from the head correction. Without one the count keeps its former
    // value, 0 in a new process, and measure() then has no slot to walk through.
    if (QSharedPointer<KVSystemCorrection> head = layer()->headCorrection())
        d->offsetCount = head->offsetCount();
    // Highest counts accepted for a dark offset: 8000 at the minimum exposure, 16000 at the
    // maximum. They are set once the ranges and filters could be read.
    if (readRangesAndFilters(*configuration)) {
        d->lowLimit0 = 10;
        d->highLimit0 = 8000;
        d->lowLimit1 = 10;
        d->highLimit1 = 16000;
    }
    stepList().append(Meter::CalibrationStepPtr(new KVDarkCalibrationStep(this, layer(), type)));
    return true;
}

bool KVDarkCalibration::initialize(Meter::CalibrationStepPtr const &step)
{
    if (!isMeterOpen(layer()))
        return reportError(layer(), -300, tr("Meter is unavailable for calibration"));
    auto *dark = stepAs<KVDarkCalibrationStep>(step);
    if (!dark)
        return reportError(layer(), -305, tr("Invalid exposure linearity calibration setup"));
    QSharedPointer<KVSystemCorrection> const head = layer()->headCorrection();
    // Without the head correction the step has no stored offsets to start
    // from and nothing to write the new ones into.
    if (!usable(head))
        return reportError(layer(), -303, tr("Correction is not set"));
    // The correction goes in first because the step's initialize() copies its stored offsets from
    // it. That initialize() also calls writeAutomaticSetup(), so it has to run before
    // prepareMeter() asks for manual exposure.
    dark->setCorrection(head);
    dark->initialize();

    // The minimum is one millisecond. The maximum stays 0.00001 s below what the meter allows, so
    // a meter with a maximum of 10 s is measured at 9.99999 s.
    d->minimumExposure = 0.001;
    d->maximumExposure = meter()->maximumExposure(Colorimeter::PrimarySensor) - 0.00001;
    prepareMeter(layer(), 10, ExposureSetting::Manual);
    if (KVSetup *setup = layer()->setup())
        setup->setIgnoreWeakSignalEnabled(true);
    meter()->setExposure(0.001, Colorimeter::PrimarySensor);
    return true;
}

// Captures all offsets in one call, so the index is not used. The outer loop goes through the
// exposures and the inner one through the ranges; each capture yields the offsets of the three
// filters at once.
bool KVDarkCalibration::measure(Meter::CalibrationStepPtr const &step, int)
{
    if (!isMeterOpen(layer()))
        return reportError(layer(), -300, tr("Meter is unavailable for calibration"));
    auto *dark = stepAs<KVDarkCalibrationStep>(step);
    if (!dark)
        return reportError(layer(), -300, tr("Invalid step"));
    KVColorimeter *meter = this->meter();
    // One capture at a time: a second one finds the meter busy.
    Meter::BusyHelper guard(meter);
    if (guard.isPreviouslyBusy())
        return reportError(layer(), -1, tr("Meter is busy"));
    // The calibration starts from what the meter holds at its first
    // capture: a record another program changed since the meter opened
    // would be refused at Finish.
    if (!readImagesAfresh({ { WorkedFrom::HeldImage::Head, 0 } }).isEmpty())
        dark->startFromCorrection();

    // Readings of an earlier run go first: a run that stops halfway must not look complete to
    // isReadingValid() because of old entries.
    dark->clearReadings();
    // Ends the announced setup in its destructor, so each way out of measure(), errors included,
    // makes setupParameters() read the meter again.
    struct DarkCaptureSetup
    {
        KVDarkCalibrationPrivate *d;
        ~DarkCaptureSetup()
        {
            std::lock_guard<std::mutex> locker(d->setupLock);
            d->capturing = false;
            d->announcedSetup.clear();
        }
    } const endOfCapture { d.data() };
    // Counts the captures across both loops, so it equals slot * rangeCount() + range. With 4
    // ranges, slot 1 and range 2 give 6, which rangeIndexFromReading() and
    // offsetIndexFromReading() take apart again.
    short index = 0;
    bool result = true;
    for (short slot = 0; slot < offsetCount(); ++slot) {
        double const exposure = offsetExposure(slot);
        for (short range = 0; range < rangeCount(); ++range) {
            meter->setRange(range, Colorimeter::PrimarySensor);
            meter->setExposure(exposure, Colorimeter::PrimarySensor);
            {
                // The description is built before the lock is taken, so the window waits for no
                // more than the handover. The namespace is spelled out because the member of the
                // same name hides the free function.
                QList<QPair<QString, QString>> const described
                    = Tovani::setupParameters(layer(), staticMetaObject.className());
                std::lock_guard<std::mutex> locker(d->setupLock);
                d->capturing = true;
                d->announcedSetup = described;
            }
            // Emitted after the lock is released: a slot connected directly may call
            // setupParameters(), which takes the same lock and would otherwise block for good.
            emit setupChanged();
            // A break leaves the range loop alone, and result stays false once it is set. This
            // test therefore also keeps the next slot from capturing after a failure.
            if (!result)
                break;
            if (!layer()->measure(true)) {
                result = false;
                break;
            }
            Meter::IReadingPtr const reading = meter->reading();
            auto const *counts = dynamic_cast<Colorimeter::IColorimeterReading *>(reading.data());
            // Reached for a missing reading as well as for one of another kind, since the cast
            // gives null in both cases.
            if (!counts) {
                result = reportError(layer(), -300, tr("Invalid reading"));
                break;
            }
            // The offsets go in before the reading: whoever handles the
            // reading's signal then finds its offsets already stored.
            bool valid = true;
            // All three filters are stored and checked even when the first is too high. The check
            // stands left of the && so that it runs each time, and one bad filter is enough to
            // leave valid false.
            for (Colorimeter::FilterType filter : DarkFilters) {
                dark->setDarkOffsetValue(
                    range, filter, slot,
                    counts->tristimulusPixels(filter, 0, Colorimeter::RawPixelData));
                valid = dark->isDarkOffsetValueValid(range, filter, slot) && valid;
            }
            // The reading is kept even when an offset is out of range, so the step still shows
            // what was captured.
            dark->setReading(index, reading);
            if (!valid)
                result
                    = reportError(layer(), -307, tr("Dark offset is not within expected range."));
            ++index;
        }
    }
    return result;
}

bool KVDarkCalibration::runCalibrationChecks(Meter::CalibrationStepPtr const &step)
{
    if (!isMeterOpen(layer()))
        return reportError(layer(), -300, tr("Meter is unavailable for calibration"));
    if (!stepAs<Colorimeter::DarkCalibrationStep>(step) || !isValidStep(step))
        return reportError(layer(), -305, tr("Invalid step"));
    return true;
}

// Works only on the correction and the stage, and refuses before the first change: a bad step, a
// missing correction or an incomplete capture leaves the head as it was.
bool KVDarkCalibration::stageCalibration(Meter::CalibrationStepPtr const &step,
                                         CalibrationStage &stage)
{
    if (!runCalibrationChecks(step))
        return false;
    auto *dark = stepAs<KVDarkCalibrationStep>(step);
    QSharedPointer<KVSystemCorrection> const head = layer()->headCorrection();
    if (!dark || !usable(head))
        return reportError(layer(), -303, tr("Correction is not set"));
    // Offsets that were never measured would go into the meter as zeros.
    if (!dark->isReadingValid())
        return reportError(layer(), -305, tr("Dark offsets are not measured"));
    KVConfiguration *configuration = layer()->config();
    // The stage gets the head before the setters below touch it. Moved further down, it would be
    // given an already changed correction.
    stage.remember(head.data());
    head->setSerialNumber(configuration->serialNumber());
    head->setModel(configuration->model());
    head->setTimeStamp(dark->timeStamp());
    for (short slot = 0; slot < offsetCount(); ++slot) {
        for (short range = 0; range < rangeCount(); ++range) {
            for (Colorimeter::FilterType filter : DarkFilters) {
                // The head takes 16-bit offsets; the limits set by initialize(), 8000 and 16000,
                // both fit.
                auto const value = quint16(dark->darkOffsetValue(range, filter, slot));
                if (slot == 0)
                    head->setMinimumOffset(range, filter, value);
                else if (slot == 1)
                    head->setMaximumOffset(range, filter, value);
            }
        }
    }
    stage.keepsConfiguration = true;
    // Must follow all the setters, because head->data() is evaluated here and has to contain the
    // new offsets, the serial number, the model and the time.
    stage.writeHeadCorrection(head->data(), imageFileName(layer(), QStringLiteral("kvsystem")));
    return true;
}

bool KVDarkCalibration::log(QIODevice &device, QList<Meter::CalibrationStepPtr> const &steps,
                            Colorimeter::CalibrationMode mode)
{
    bool const detailed = verbosity() == Colorimeter::DetailedVerbosity;
    auto const body = [this, &steps, detailed](QTextStream &out, KVColorimeter &meter) {
        for (Meter::CalibrationStepPtr const &entry : steps) {
            auto *dark = stepAs<KVDarkCalibrationStep>(entry);
            if (!dark)
                continue;
            // The verbosity is tested in the loop condition, so a report that is not detailed
            // writes just the blank line for each dark step. Steps of another kind write nothing.
            for (short range = 0; detailed && range < meter.rangeCount(Colorimeter::PrimarySensor);
                 ++range) {
                out << QStringLiteral("Dark Offsets for Range %1\n")
                           .arg(meter.rangeName(range, Colorimeter::PrimarySensor));
                for (short f = 0; f < filterCount(); ++f) {
                    Colorimeter::FilterType const filter = filterType(f);
                    // The exposures are printed without decimals: 0.001 s appears as 1 msec, and
                    // 9.99999 s rounds to 10000 msec.
                    out << QStringLiteral("  %1 : %2 msec=%3  %4 msec=%5\n")
                               .arg(filterName(filter).rightJustified(10, QLatin1Char(' ')))
                               .arg(minimumExposure() * 1000.0, 0, 'f', 0)
                               .arg(dark->minimumOffset(range, filter))
                               .arg(maximumExposure() * 1000.0, 0, 'f', 0)
                               .arg(dark->maximumOffset(range, filter));
                }
            }
            out << '\n';
        }
    };
    return writeReport(device, mode, Colorimeter::CalibrateMode, QStringLiteral("Dark calibration"),
                       body);
}

// The step

KVDarkCalibrationStep::KVDarkCalibrationStep(KVDarkCalibration *process, KVCommandLayer *meter,
                                             Spectrane::RadiometricType type)
    : Colorimeter::DarkCalibrationStep(process, type)
    , d(new KVDarkCalibrationStepPrivate)
{
    // The process and the command layer are kept as plain pointers and are not owned. The
    // correction is still null here and comes with setCorrection().
    d->owner = this;
    d->process = process;
    d->meter = meter;
}

KVDarkCalibrationStep::~KVDarkCalibrationStep() = default;

bool KVDarkCalibrationStep::initialize()
{
    if (!isMeterOpen(d->meter))
        return reportError(d->meter, -300, tr("Meter is unavailable for calibration"));
    if (!startFromCorrection())
        return reportError(d->meter, -303, tr("Correction is not set"));
    return writeAutomaticSetup(d->meter);
}

// Loads the stored offsets into the measured maps and keeps a copy as the saved ones. Without a
// usable correction it returns false with the measured maps empty, while the saved maps keep their
// former content.
bool KVDarkCalibrationStep::startFromCorrection()
{
    std::lock_guard<std::mutex> const offsetsGuard(d->offsetsLock);
    d->minimumOffsets.clear();
    d->maximumOffsets.clear();
    if (!usable(d->correction))
        return false;
    if (d->process) {
        for (short range = 0; range < d->process->rangeCount(); ++range) {
            for (short f = 0; f < d->process->filterCount(); ++f) {
                Colorimeter::FilterType const filter = d->process->filterType(f);
                DarkKey const key(range, short(filter));
                d->minimumOffsets.insert(key, d->correction->minimumOffset(range, filter));
                d->maximumOffsets.insert(key, d->correction->maximumOffset(range, filter));
            }
        }
    }
    // The copies share their data with the measured maps until the first new offset is inserted;
    // QMap then separates them, so the saved values do not follow the captures.
    d->savedMinimumOffsets = d->minimumOffsets;
    d->savedMaximumOffsets = d->maximumOffsets;
    return true;
}

QString KVDarkCalibrationStep::title(int) const
{
    return QString();
}

bool KVDarkCalibrationStep::isReadingValid() const
{
    // Each range needs one reading per offset: 4 ranges and 2 offsets ask for the readings 0 to 7.
    // Without a process or without ranges the count is 0 and the answer is false, so an empty step
    // cannot be calibrated.
    short const count = short(rangeCount() * (d->process ? d->process->offsetCount() : 0));
    if (count < 1)
        return false;
    for (short i = 0; i < count; ++i) {
        if (!isReadingValid(i))
            return false;
    }
    return true;
}

bool KVDarkCalibrationStep::isDarkOffsetValuesValid() const
{
    std::unique_lock<std::mutex> offsetsGuard(d->offsetsLock);
    DarkMap const minimumOffsets = d->minimumOffsets;
    DarkMap const maximumOffsets = d->maximumOffsets;
    // isDarkOffsetValueValid() takes the same lock through darkOffsetValue(), so holding it in the
    // loops would block this thread on itself. The copies supply the keys; the values are read
    // afresh and may be newer.
    offsetsGuard.unlock();
    if (minimumOffsets.isEmpty())
        return false;
    for (auto it = minimumOffsets.constBegin(); it != minimumOffsets.constEnd(); ++it) {
        if (!isDarkOffsetValueValid(it.key().first, Colorimeter::FilterType(it.key().second), 0))
            return false;
    }
    for (auto it = maximumOffsets.constBegin(); it != maximumOffsets.constEnd(); ++it) {
        if (!isDarkOffsetValueValid(it.key().first, Colorimeter::FilterType(it.key().second), 1))
            return false;
    }
    return true;
}

bool KVDarkCalibrationStep::isDarkOffsetValueValid(short range, Colorimeter::FilterType filter,
                                                   short offset) const
{
    // The limit itself still counts as valid: with the limits of initialize(), offset 0 accepts
    // 8000 and rejects 8001.
    int const limit = d->process ? d->process->offsetHiLimit(offset) : 0;
    return darkOffsetValue(range, filter, offset) <= limit;
}

// Returns 0 for a pair that was never stored and for an offset other than 0 or 1. A 0 is thus no
// proof of a measurement; isReadingValid() tells whether the captures were made.
int KVDarkCalibrationStep::darkOffsetValue(short range, Colorimeter::FilterType filter,
                                           short offset) const
{
    std::unique_lock<std::mutex> offsetsGuard(d->offsetsLock);
    DarkMap const *map = offset == 0 ? &d->minimumOffsets
        : offset == 1                ? &d->maximumOffsets
                                     : nullptr;
    return map ? map->value(DarkKey(range, short(filter)), 0) : 0;
}

void KVDarkCalibrationStep::setDarkOffsetValue(short range, Colorimeter::FilterType filter,
                                               short offset, int value)
{
    // The lock covers both the choice of the map and the insert, as slot() requires. A second
    // value for the same range and filter replaces the first, and other offset numbers are
    // dropped.
    std::unique_lock<std::mutex> offsetsGuard(d->offsetsLock);
    if (DarkMap *map = d->slot(offset))
        map->insert(DarkKey(range, short(filter)), value);
}

int KVDarkCalibrationStep::savedDarkOffsetValue(short range, Colorimeter::FilterType filter,
                                                short offset) const
{
    DarkMap const *map = d->savedSlot(offset);
    return map ? map->value(DarkKey(range, short(filter)), 0) : 0;
}

// Undoes the numbering of measure(), where the range runs fastest: with 4 ranges, reading 6 is
// range 2. Without ranges it gives 0 instead of dividing by zero.
short KVDarkCalibrationStep::rangeIndexFromReading(short reading) const
{
    short const ranges = rangeCount();
    return ranges > 0 ? short(reading % ranges) : short(0);
}

short KVDarkCalibrationStep::offsetIndexFromReading(short reading) const
{
    short const ranges = rangeCount();
    // With 4 ranges the readings 0 to 3 give offset 0 and 4 to 7 give offset 1.
    return ranges > 0 ? short(reading / ranges) : short(0);
}

QDateTime KVDarkCalibrationStep::timeStamp() const
{
    return d->timeStamp;
}

void KVDarkCalibrationStep::setTimeStamp(QDateTime const &timeStamp)
{
    d->timeStamp = timeStamp;
}

QSharedPointer<Colorimeter::ISystemCorrection> KVDarkCalibrationStep::correction() const
{
    return d->correction;
}

short KVDarkCalibrationStep::rangeCount() const
{
    return d->process ? d->process->rangeCount() : short(0);
}

int KVDarkCalibrationStep::minimumOffset(short range, Colorimeter::FilterType filter) const
{
    std::unique_lock<std::mutex> offsetsGuard(d->offsetsLock);
    return d->minimumOffsets.value(DarkKey(range, short(filter)), 0);
}

void KVDarkCalibrationStep::setMinimumOffset(short range, Colorimeter::FilterType filter, int value)
{
    std::unique_lock<std::mutex> offsetsGuard(d->offsetsLock);
    d->minimumOffsets.insert(DarkKey(range, short(filter)), value);
}

int KVDarkCalibrationStep::maximumOffset(short range, Colorimeter::FilterType filter) const
{
    std::unique_lock<std::mutex> offsetsGuard(d->offsetsLock);
    return d->maximumOffsets.value(DarkKey(range, short(filter)), 0);
}

void KVDarkCalibrationStep::setMaximumOffset(short range, Colorimeter::FilterType filter, int value)
{
    std::unique_lock<std::mutex> offsetsGuard(d->offsetsLock);
    d->maximumOffsets.insert(DarkKey(range, short(filter)), value);
}

int KVDarkCalibrationStep::savedMinimumOffset(short range, Colorimeter::FilterType filter) const
{
    return d->savedMinimumOffsets.value(DarkKey(range, short(filter)), 0);
}

int KVDarkCalibrationStep::savedMaximumOffset(short range, Colorimeter::FilterType filter) const
{
    return d->savedMaximumOffsets.value(DarkKey(range, short(filter)), 0);
}

// The same object as correction() returns, but under its own class, so a change made through one
// is seen through the other.
QSharedPointer<KVSystemCorrection> KVDarkCalibrationStep::correctionEditor() const
{
    return d->correction;
}

// Replaces the correction without reloading any offsets; the maps follow at the next initialize()
// or startFromCorrection().
void KVDarkCalibrationStep::setCorrection(QSharedPointer<KVSystemCorrection> correction)
{
    d->correction = std::move(correction);
}

// Changes nothing: it answers whether the command layer has a configuration that is not empty.
bool KVDarkCalibrationStep::correct()
{
    return d->meter && d->meter->config() && !d->meter->config()->isEmpty();
}

} // namespace Tovani
