#include "kvrangecalibration.h"

#include "internal/workedvalues.h"
#include "kvcalibrationbundle.h"
#include <tovani/commands/kvcommandlayer.h>
#include <tovani/commit/calibrationcommit.h>
#include <tovani/commit/calibrationsupport.h>
#include <tovani/commit/workedfrom.h>
#include <tovani/corrections/kvchromaticitycorrection.h>
#include <tovani/corrections/kvsystemcorrection.h>
#include <tovani/kvcolorimeter.h>
#include <tovani/records/kvconfiguration.h>

#include <colorimeter/ireadings.h>
#include <colorimeter/lampdata.h>
#include <spectrane/colorimetry/tristimulus.h>

#include <QIODevice>
#include <QMap>
#include <QPointer>
#include <QTextStream>

#include <atomic>
#include <cmath>
#include <mutex>

namespace Tovani {
namespace Internal {

class KVRangeCalibrationPrivate
{
public:
    short channelCount = 0;
    short average = 1;
    std::atomic<bool> aborted { false };
    int errorCode = 0;
    KVCalibrationBundle *bundle = nullptr;
    KVCommandLayer *colorimeter = nullptr;
    QList<Meter::CalibrationStepPtr> steps;
    QVector<Colorimeter::FilterType> filters;
    QStringList rangeNames;
    quint32 lowCounts = 0;
    quint32 highCounts = 0;
    quint32 idealCounts = 0;
    quint32 maximumCounts = 0;
    // The factors a step recomputes on the capture thread while the editor
    // reads them on the main thread.
    mutable std::mutex factorLock;
    double overallFactor = 0.0;
    double savedOverallFactor = 0.0;
    Spectrane::Tristimulus chromaticityFactor;
    Spectrane::Tristimulus savedChromaticityFactor;
    // The meter the steps were made for, and the chromaticity image the
    // saved overall and chromaticity factors come from.
    QString workedOn;
    WorkedFrom workedFrom;
    // What the process's finishes wrote into the meter.
    WrittenImages written;
};

using FactorKey = QPair<int, int>; // filter, channel

class KVRangeCalibrationStepPrivate
{
public:
    KVRangeCalibrationStep *owner = nullptr;
    // Null once the process is gone (a step an editor keeps may outlive it).
    QPointer<KVRangeCalibration> process;
    QSharedPointer<KVSystemCorrection> correction;
    KVCommandLayer *colorimeter = nullptr;
    double suggestedValue = 0.0;
    // Guards both factor maps: the capture thread recomputes them while the
    // editor reads them on the main thread.
    mutable std::mutex factorLock;
    QMap<FactorKey, float> savedFactors;
    QMap<FactorKey, float> currentFactors;
    // The head image the saved factors were read from, and the images the
    // meter held at the capture.
    WorkedFrom workedFrom;
};

namespace {

constexpr Colorimeter::FilterType RangeFilters[]
    = { Colorimeter::PhotopicFilter, Colorimeter::RedFilter, Colorimeter::BlueFilter };

bool rangeCalibrationHasFilterChannels(int modelNumber)
{
    return modelNumber == 410 || modelNumber == 420 || modelNumber == 430 || modelNumber == 510
        || modelNumber == 520;
}

template<typename Record> bool rangeCalibrationUsable(QSharedPointer<Record> const &record)
{
    return record && !record->isEmpty();
}

QString scientific(double value)
{
    return QString::number(value, 'e', 3);
}

// A ratio of a current to a saved factor; 1 when there is no saved factor to
// relate to (a meter without a chromaticity image), so that no factor of the
// other ranges becomes infinite.
double ratio(double current, double saved)
{
    return saved > 0.0 && std::isfinite(current) ? current / saved : 1.0;
}

} // namespace
} // namespace Internal

using namespace Internal;

// The process

KVRangeCalibration::KVRangeCalibration(KVCalibrationBundle *bundle, KVCommandLayer *colorimeter)
    : d(new KVRangeCalibrationPrivate)
{
    d->bundle = bundle;
    d->colorimeter = colorimeter;
}

KVRangeCalibration::~KVRangeCalibration() = default;

QString KVRangeCalibration::logFileName() const
{
    return reportFileName(d->colorimeter, QStringLiteral("RangeCal%1%2.txt"));
}

int KVRangeCalibration::errorCode()
{
    return d->errorCode;
}

QString KVRangeCalibration::errorDescription()
{
    return QString();
}

Colorimeter::CalibrationVerbosity KVRangeCalibration::verbosity() const
{
    return d->bundle ? d->bundle->verbosity() : Colorimeter::SummaryVerbosity;
}

short KVRangeCalibration::rangeCount() const
{
    return short(d->rangeNames.size());
}

QString KVRangeCalibration::rangeName(short range) const
{
    return range >= 0 && range < d->rangeNames.size() ? d->rangeNames.at(range) : QString();
}

short KVRangeCalibration::filterCount() const
{
    return short(d->filters.size());
}

Colorimeter::FilterType KVRangeCalibration::filterType(short index) const
{
    return index >= 0 && index < d->filters.size() ? d->filters.at(index) : Colorimeter::NoFilter;
}

QString KVRangeCalibration::filterName(Colorimeter::FilterType filter) const
{
    switch (filter) {
    case Colorimeter::PhotopicFilter:
        return QStringLiteral("Photopic");
    case Colorimeter::RedFilter:
        return QStringLiteral("Red");
    case Colorimeter::BlueFilter:
        return QStringLiteral("Blue");
    default:
        return QString();
    }
}

short KVRangeCalibration::channelCount() const
{
    return d->channelCount;
}

QString KVRangeCalibration::channelLabel(short channel) const
{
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
    auto *step = range >= 0 && range < d->steps.size()
        ? stepAs<KVRangeCalibrationStep>(d->steps.at(range))
        : nullptr;
    return step ? step->savedCorrectionFactor(filter, channel) : 0.0;
}

double KVRangeCalibration::correctionFactor(int range, Colorimeter::FilterType filter,
                                            short channel) const
{
    auto *step = range >= 0 && range < d->steps.size()
        ? stepAs<KVRangeCalibrationStep>(d->steps.at(range))
        : nullptr;
    return step ? step->correctionFactor(filter, channel) : 0.0;
}

int KVRangeCalibration::normalizerRange() const
{
    return 0;
}

double KVRangeCalibration::normalizedCorrectionFactor(int range, Colorimeter::FilterType filter,
                                                      short channel) const
{
    double const factor = correctionFactor(range, filter, channel);
    double const divisor = normalizer(channel);
    return divisor > 0.0 ? factor / divisor : factor;
}

double KVRangeCalibration::normalizer(short channel) const
{
    return correctionFactor(normalizerRange(), Colorimeter::PhotopicFilter, channel);
}

double KVRangeCalibration::overallFactor() const
{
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
    for (Meter::CalibrationStepPtr const &step : qAsConst(d->steps)) {
        auto *range = stepAs<KVRangeCalibrationStep>(step);
        if (range && range->rangeIndex() != normalizerRange())
            range->recompute();
    }
}

bool KVRangeCalibration::isCalibrationSupported() const
{
    return true;
}
bool KVRangeCalibration::isVerificationSupported() const
{
    return false;
}
bool KVRangeCalibration::isCalibrationInterdependentBetweenSteps() const
{
    return true;
}
bool KVRangeCalibration::timeStampAvailable(Meter::CalibrationStepPtr const &) const
{
    return false;
}
QDateTime KVRangeCalibration::timeStamp(Meter::CalibrationStepPtr const &) const
{
    return QDateTime();
}
QList<Meter::CalibrationStepPtr> KVRangeCalibration::steps() const
{
    return d->steps;
}
QList<QPair<QString, QString>> KVRangeCalibration::setupParameters() const
{
    return Tovani::setupParameters(d->colorimeter, staticMetaObject.className());
}
short KVRangeCalibration::average() const
{
    return d->average;
}
void KVRangeCalibration::setAverage(short average)
{
    if (average != d->average)
        d->average = average;
}

bool KVRangeCalibration::initialize()
{
    d->steps.clear();
    d->channelCount = 0;
    d->overallFactor = 0.0;
    d->savedOverallFactor = 0.0;
    d->chromaticityFactor = Spectrane::Tristimulus();
    d->savedChromaticityFactor = Spectrane::Tristimulus();
    d->workedFrom.clear();
    d->workedOn = instrumentName(d->colorimeter);
    d->written.clear();
    KVConfiguration *configuration = openConfiguration(d->colorimeter);
    if (!configuration)
        return true;
    QSharedPointer<KVChromaticityCorrection> const chromaticity
        = d->colorimeter->chromaticityCorrection();
    QSharedPointer<KVSystemCorrection> const head = d->colorimeter->headCorrection();
    Spectrane::RadiometricType const type = defaultRadiometricType(configuration);

    Colorimeter::SensorId const primary = Colorimeter::PrimarySensor;
    d->rangeNames.clear();
    for (short i = 0; i < configuration->rangeCount(primary); ++i)
        d->rangeNames.append(configuration->rangeName(i, primary));
    d->filters.clear();
    if (rangeCalibrationHasFilterChannels(configuration->modelNumber()))
        d->filters
            = { Colorimeter::PhotopicFilter, Colorimeter::RedFilter, Colorimeter::BlueFilter };
    d->lowCounts = 464000;
    d->highCounts = 560000;
    d->idealCounts = quint32(configuration->idealCounts(0, primary));
    d->maximumCounts = quint32(configuration->overloadCounts(primary));

    QList<QSharedPointer<Colorimeter::IRange>> const ranges = configuration->ranges(primary);
    for (int i = 0; i < ranges.size(); ++i)
        d->steps.append(Meter::CalibrationStepPtr(
            new KVRangeCalibrationStep(this, d->colorimeter, type, short(i), ranges.at(i))));
    if (rangeCalibrationUsable(head))
        d->channelCount = head->rangeChannelCount();
    if (rangeCalibrationUsable(chromaticity)) {
        d->savedOverallFactor = chromaticity->overallFactor(Colorimeter::SecondSensor);
        d->savedChromaticityFactor = chromaticity->internalAccessoryChromaticityFactor(0);
        d->workedFrom.take(WorkedFrom::HeldImage::Chromaticity, 0, chromaticity->data());
    }
    d->overallFactor = d->savedOverallFactor;
    d->chromaticityFactor = d->savedChromaticityFactor;
    return true;
}

bool KVRangeCalibration::initialize(Meter::CalibrationStepPtr const &step)
{
    KVColorimeter *meter = meterOf(d->colorimeter);
    if (!meter)
        return false;
    if (!meter->isOpen())
        return reportError(d->colorimeter, -300, tr("Meter is unavailable for calibration"));
    auto *range = stepAs<KVRangeCalibrationStep>(step);
    if (!range)
        return reportError(d->colorimeter, -305, tr("Invalid range calibration setup"));
    if (meter->meterType() == 102)
        return reportError(d->colorimeter, -305,
                           tr("This calibration is not supported for this meter type"));
    range->setCorrection(d->colorimeter->headCorrection());
    range->initialize();

    Colorimeter::SensorId const primary = Colorimeter::PrimarySensor;
    meter->setColorimeterMode(Colorimeter::PhotometricMode);
    meter->setExposureMode(Colorimeter::ManualExposure, primary);
    meter->setExposure(d->colorimeter->config()->minimumExposureTime(0, primary), primary);
    meter->setRangeMode(Colorimeter::ManualRange, primary);
    meter->setRange(range->rangeIndex(), primary);
    meter->setUserCorrectionMode(Colorimeter::NoUserCorrection);
    meter->setAverage(d->average);
    meter->setSensitivityMode(Colorimeter::ExtendedSensitivity);
    meter->setSyncMode(Colorimeter::NoSync);
    meter->setSyncFrequency(120.0);
    return true;
}

bool KVRangeCalibration::resetData()
{
    return false;
}

bool KVRangeCalibration::measure(Meter::CalibrationStepPtr const &step, int)
{
    d->aborted = false;
    KVColorimeter *meter = meterOf(d->colorimeter);
    if (!meter)
        return false;
    if (!meter->isOpen())
        return reportError(d->colorimeter, -300, tr("Meter is unavailable for calibration"));
    auto *range = step && step->qt_metacast(Colorimeter_RangeCalibrationStep_iid)
        ? static_cast<Colorimeter::RangeCalibrationStep *>(
            step->qt_metacast(Colorimeter_RangeCalibrationStep_iid))
        : nullptr;
    if (!range)
        return reportError(d->colorimeter, -300, tr("Invalid step"));
    Colorimeter::SensorId const primary = Colorimeter::PrimarySensor;
    meter->setColorimeterMode(Colorimeter::PhotometricMode);
    meter->setExposureMode(Colorimeter::ManualExposure, primary);
    meter->setRangeMode(Colorimeter::ManualRange, primary);
    meter->setRange(range->rangeIndex(), primary);
    emit setupChanged();

    bool const measured = meter->measure();
    if (measured) {
        Meter::IReadingPtr reading = meter->reading();
        if (!dynamic_cast<Colorimeter::IColorimeterReading *>(reading.data()))
            reading.reset();
        // The meter measured with the images the host holds for it now.
        if (auto *own = stepAs<KVRangeCalibrationStep>(step)) {
            if (QSharedPointer<KVSystemCorrection> const head = d->colorimeter->headCorrection())
                own->workedFrom().captured(WorkedFrom::HeldImage::Head, 0, head->data());
            if (QSharedPointer<KVChromaticityCorrection> const chromaticity
                = d->colorimeter->chromaticityCorrection())
                own->workedFrom().captured(WorkedFrom::HeldImage::Chromaticity, 0,
                                           chromaticity->data());
        }
        range->setReading(reading);
    }
    if (d->aborted)
        return reportError(d->colorimeter, -301, tr("Calibration aborted by user."));
    return measured;
}

bool KVRangeCalibration::abort(Meter::CalibrationStepPtr const &)
{
    return !d->aborted.exchange(true);
}

bool KVRangeCalibration::canAbort(Meter::CalibrationStepPtr const &) const
{
    return false;
}

bool KVRangeCalibration::runCalibrationChecks(Meter::CalibrationStepPtr const &step)
{
    KVColorimeter *meter = meterOf(d->colorimeter);
    if (!meter)
        return false;
    if (!meter->isOpen())
        return reportError(d->colorimeter, -300, tr("Meter is unavailable for calibration"));
    auto *range = stepAs<Colorimeter::RangeCalibrationStep>(step);
    if (!range || !isValidStep(step))
        return reportError(d->colorimeter, -305, tr("Invalid step"));
    auto const *reading = dynamic_cast<Colorimeter::IColorimeterReading *>(range->reading().data());
    return reading && reading->tristimulus(Spectrane::CIE1931_2Degree).isValid();
}

bool KVRangeCalibration::calibrate(Meter::CalibrationStepPtr const &step, QString const &folder)
{
    return commitOf(*this, d->colorimeter, &KVRangeCalibration::stageCalibration, d->workedOn,
                    &d->written)
        .calibrate(step, folder);
}

Colorimeter::CalibrationFinish
KVRangeCalibration::finishCalibration(QList<Meter::CalibrationStepPtr> const &steps,
                                      QString const &folder, bool calibrate,
                                      Colorimeter::CalibrationMode reportMode)
{
    return commitOf(*this, d->colorimeter, &KVRangeCalibration::stageCalibration, d->workedOn,
                    &d->written)
        .finish(steps, folder, calibrate, reportMode);
}

bool KVRangeCalibration::stageCalibration(Meter::CalibrationStepPtr const &step,
                                          CalibrationStage &stage)
{
    if (!runCalibrationChecks(step))
        return false;
    QDateTime time = CalibrationClock::now();
    auto *range = stepAs<KVRangeCalibrationStep>(step);
    if (!range)
        return reportError(d->colorimeter, -305, tr("Invalid step"));
    if (range->lampData() && !range->lampData()->spectrum().isValid())
        return reportError(d->colorimeter, -304, tr("Invalid lamp data"));
    // The meter's image as the host holds it now: after a reconnection the
    // step's own record is an earlier copy.
    QSharedPointer<KVSystemCorrection> head = d->colorimeter->headCorrection();
    if (!head)
        head = range->headCorrection();
    bool const normalizer = range->rangeIndex() == normalizerRange();
    QSharedPointer<KVChromaticityCorrection> const chromaticity = normalizer
        ? d->colorimeter->chromaticityCorrection()
        : QSharedPointer<KVChromaticityCorrection>();
    // Both images are checked before either is changed: the range 0 factors
    // belong with the overall and chromaticity factors.
    if (!rangeCalibrationUsable(head) || (normalizer && !rangeCalibrationUsable(chromaticity)))
        return reportError(d->colorimeter, -303, tr("Correction is not set"));
    stage.title = range->title(0);
    QString const refused
        = WorkedValues::referenceRefusal(range->correctedValue(), range->correctedValueFactor(),
                                         range->correctedValueUnits(), range->radiometricType());
    if (!refused.isEmpty())
        return reportError(d->colorimeter, -305,
                           WorkedValues::retypeReference(refused, stage.title));
    QString const refusal = factorRefusal(*range, normalizer);
    if (!refusal.isEmpty())
        return reportError(d->colorimeter, -305,
                           WorkedValues::retypeOrCapture(refusal, stage.title));

    if (range->reading())
        time = range->reading()->timeStamp();
    KVConfiguration *configuration = d->colorimeter->config();
    stage.remember(head.data());
    head->setSerialNumber(configuration->serialNumber());
    head->setModel(configuration->model());
    head->setTimeStamp(time);
    for (short channel = 0; channel < channelCount(); ++channel)
        for (Colorimeter::FilterType filter : d->filters)
            head->setRangeFactor(range->rangeIndex(), filter, channel,
                                 float(range->correctionFactor(filter, channel)));
    stage.keepsConfiguration = true;
    stage.writeHeadCorrection(head->data(),
                              imageFileName(d->colorimeter, QStringLiteral("kvsystem")));
    stage.workFrom(range->workedFrom());
    stage.workFrom(d->workedFrom);
    if (!normalizer)
        return true;

    stage.remember(chromaticity.data());
    chromaticity->setSerialNumber(configuration->serialNumber());
    chromaticity->setModel(configuration->model());
    chromaticity->setTimeStamp(time);
    chromaticity->setOverallFactor(float(d->overallFactor), Colorimeter::SecondSensor);
    chromaticity->setInternalAccessoryChromaticityFactor(0, d->chromaticityFactor);
    stage.writeChromaticityCorrection(chromaticity->data(),
                                      imageFileName(d->colorimeter, QStringLiteral("kvchroma")));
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
    for (short channel = 0; channel < channelCount(); ++channel)
        for (Colorimeter::FilterType filter : qAsConst(d->filters))
            workedFrom.append({ ownName(filter, channel),
                                range.savedCorrectionFactor(filter, channel),
                                ownPlace(filter, channel) });
    // Every other range is relative to what the normalizer range works out.
    auto const *normalizing = stepAs<KVRangeCalibrationStep>(d->steps.value(normalizerRange()));
    if (normalizing && normalizing != &range) {
        for (short channel = 0; channel < channelCount(); ++channel)
            for (Colorimeter::FilterType filter : qAsConst(d->filters))
                workedFrom.append(
                    { tr("the %1 factor of range %2, channel %3")
                          .arg(filterName(filter), normalizing->rangeName(), channelLabel(channel)),
                      normalizing->savedCorrectionFactor(filter, channel),
                      WorkedValues::rangePlace(normalizing->rangeName(), channel,
                                               filterName(filter)) });
    }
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
        for (Colorimeter::FilterType filter : qAsConst(d->filters)) {
            refusal = WorkedValues::factorRefusal(
                ownName(filter, channel), double(float(range.correctionFactor(filter, channel))),
                range.savedCorrectionFactor(filter, channel), ownPlace(filter, channel),
                workedFrom);
            if (!refusal.isEmpty())
                return refusal;
        }
    }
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

bool KVRangeCalibration::verify(Meter::CalibrationStepPtr const &, int)
{
    return false;
}

bool KVRangeCalibration::log(QIODevice &device, QList<Meter::CalibrationStepPtr> const &steps,
                             Colorimeter::CalibrationMode mode)
{
    KVColorimeter *meter = meterOf(d->colorimeter);
    if (mode != Colorimeter::CalibrateMode || !meter)
        return false;
    QDateTime const now = CalibrationClock::now();
    QTextStream out(&device);
    out.setCodec("UTF-8");
    out << formatHeader(QStringLiteral("Range calibration report for %1 S/N %2\n"
                                       "   using Aperture:%3 Accessory:%4")
                            .arg(latin1UpToNul(meter->model()),
                                 latin1UpToNul(meter->serialNumber()),
                                 meter->apertureName(meter->currentAperture()),
                                 meter->accessoryName(meter->currentPrimaryAccessory())));
    if (verbosity() == Colorimeter::DetailedVerbosity) {
        for (Meter::CalibrationStepPtr const &entry : steps) {
            auto *range = stepAs<KVRangeCalibrationStep>(entry);
            if (!range)
                continue;
            if (range->rangeIndex() == normalizerRange()) {
                out << QStringLiteral("Overall C.F : %1\n").arg(scientific(d->overallFactor));
                out << QStringLiteral("Chromaticity C.F : Photopic = %1 Red = %2 Blue = %3\n")
                           .arg(scientific(d->chromaticityFactor.Y()),
                                scientific(d->chromaticityFactor.X()),
                                scientific(d->chromaticityFactor.Z()));
                out << '\n';
            }
            out << QStringLiteral("Factors for Range %1: Reference = %2, Measured = %3, "
                                  "Units = %4 \n")
                       .arg(range->rangeName(), scientific(range->correctedValue()),
                            scientific(range->measuredValue() * range->correctedValueFactor()),
                            range->correctedValueUnits());
            for (Colorimeter::FilterType filter : d->filters) {
                out << QStringLiteral("  %1 : ").arg(filterName(filter).rightJustified(10, ' '));
                for (short channel = 0; channel < channelCount(); ++channel)
                    out << QStringLiteral(" C.F %1 = %2 ")
                               .arg(channelLabel(channel),
                                    scientific(range->correctionFactor(filter, channel)));
                out << '\n';
            }
            out << '\n';
        }
    }
    out << formatFooter(
        QStringLiteral("Range calibration completed on %1").arg(now.toString(Qt::TextDate)))
        << '\n';
    // A report that did not reach its device is no report.
    out.flush();
    return out.status() == QTextStream::Ok;
}

// The step

KVRangeCalibrationStep::KVRangeCalibrationStep(KVRangeCalibration *process,
                                               KVCommandLayer *colorimeter,
                                               Spectrane::RadiometricType type, short rangeIndex,
                                               QSharedPointer<Colorimeter::IRange> range)
    : Colorimeter::RangeCalibrationStep(qobject_cast<Colorimeter::ICalibrationProcess *>(process),
                                        type, rangeIndex, std::move(range))
    , d(new KVRangeCalibrationStepPrivate)
{
    d->owner = this;
    d->process = process;
    d->colorimeter = colorimeter;
    connect(this, &Colorimeter::ICalibrationStep::lampDataChanged, this,
            &KVRangeCalibrationStep::updateFactor);
    connect(this, &Colorimeter::ICalibrationStep::referenceChanged, this,
            &KVRangeCalibrationStep::updateFactor);
}

KVRangeCalibrationStep::~KVRangeCalibrationStep() = default;

bool KVRangeCalibrationStep::initialize()
{
    KVColorimeter *meter = meterOf(d->colorimeter);
    if (!meter)
        return false;
    if (!meter->isOpen())
        return reportError(d->colorimeter, -300, tr("Meter is unavailable for calibration"));
    d->suggestedValue = 0.0;
    QMap<FactorKey, float> saved;
    bool const usable = rangeCalibrationUsable(d->correction);
    if (usable) {
        for (short channel = 0; channel < d->correction->rangeChannelCount(); ++channel)
            for (Colorimeter::FilterType filter : RangeFilters)
                saved.insert(FactorKey(filter, channel),
                             d->correction->rangeFactor(rangeIndex(), filter, channel));
    }
    {
        std::lock_guard<std::mutex> const lock(d->factorLock);
        d->savedFactors = saved;
        d->currentFactors = saved;
    }
    d->workedFrom.take(WorkedFrom::HeldImage::Head, 0,
                       usable ? d->correction->data() : QByteArray());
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
        overallRatio = ratio(process->overallFactor(), process->savedOverallFactor());
        Spectrane::Tristimulus const current = process->chromaticityFactor();
        Spectrane::Tristimulus const saved = process->savedChromaticityFactor();
        ratioX = ratio(current.X(), saved.X());
        ratioY = ratio(current.Y(), saved.Y());
        ratioZ = ratio(current.Z(), saved.Z());
    }
    double value = correctedValue();
    if (correctedValueFactor() > 0.0)
        value /= correctedValueFactor();
    // Without a reference luminance the lamp gives no chromaticity to aim at;
    // the red and blue factors then keep their saved values.
    bool const chromaticTargets = reference.Y() > 0.0 && std::isfinite(reference.Y());
    double const targetY = value;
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
            if (mY == 1.0)
                mY = channel0.Y();
            if (mX == 1.0)
                mX = channel0.X();
            if (mZ == 1.0)
                mZ = channel0.Z();
        }
        double y = savedCorrectionFactor(Colorimeter::PhotopicFilter, c);
        double x = savedCorrectionFactor(Colorimeter::RedFilter, c);
        double z = savedCorrectionFactor(Colorimeter::BlueFilter, c);
        if (mY > 0.0) {
            y = targetY / mY * y;
            if (y <= 0.0)
                y = 1.0;
        }
        if (mX > 0.0 && chromaticTargets) {
            x = targetX / mX * x;
            if (x <= 0.0)
                x = 1.0;
        }
        if (mZ > 0.0 && chromaticTargets) {
            z = targetZ / mZ * z;
            if (z <= 0.0)
                z = 1.0;
        }
        if (normalizing) {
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
        setCorrectionFactor(Colorimeter::PhotopicFilter, c, fY[c] / (ratioY * overallRatio));
        setCorrectionFactor(Colorimeter::RedFilter, c, fX[c] / (ratioX * overallRatio));
        setCorrectionFactor(Colorimeter::BlueFilter, c, fZ[c] / (ratioZ * overallRatio));
    }
    if (normalizing) {
        process->setOverallFactor(overall);
        process->setChromaticityFactor(Spectrane::Tristimulus(NX, 0.0, 1.0, NZ));
    }
    emit correctionFactorChanged(rangeIndex());
    // A new reference or reading of the normalizer range changes what every
    // other range's factors are relative to.
    if (normalizing)
        process->updateRelativeRanges();
}

} // namespace Tovani
