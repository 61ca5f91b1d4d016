/*
 * Carries the state and default behaviour shared by the nine calibration kinds instantiated at its
 * end. Each process keeps its steps, its meter binding and its abort flag in one Record, and most
 * optional operations answer false until a kind overrides them. Saving runs through calibrate or
 * finishCalibration, which both hand the overridable stageCalibration to a commit object built for
 * that call. For a process bound to its meter, bindToMeter has to run before those finishes so
 * that they start from the right instrument name and an empty list of written images.
 */
#include "kvcalibrationbase.h"

#include "kvcalibrationbundle.h"
#include <colorimeter/icolorimeter.h>
#include <tovani/commit/calibrationcommit.h>
#include <tovani/commit/calibrationsupport.h>
#include <tovani/commit/workedfrom.h>

#include <QCoreApplication>
#include <QIODevice>
#include <QTextStream>

#include <numbers/writtenform.h>

#include <atomic>
#include <mutex>

namespace Tovani {

template<typename Interface> struct KVCalibrationBase<Interface>::Record
{
    // May be null: verbosity then falls back to the summary level and isCalibrationSupported
    // answers false.
    KVCalibrationBundle *bundle = nullptr;
    KVMeterParts *layer = nullptr;
    QList<Meter::CalibrationStepPtr> steps;
    short average = 1;
    QString reportPattern;
    Commit commit = Commit::Plain;
    // The meter the steps were made for, and what the process's finishes
    // wrote into it (a process bound to its meter).
    QString workedOn;
    // Handed to the commit only under Commit::BoundToMeter; under another commit kind the finishes
    // receive a null pointer instead. bindToMeter empties it.
    WrittenImages written;
    // Atomic because it is set, tested and cleared without a lock.
    std::atomic<bool> abortRequested { false };
    // The images read afresh in this run: captures run on a thread of
    // their own.
    std::mutex freshLock;
    // Guarded by freshLock. An image listed here is not read again until readAfreshFromStart
    // empties the list.
    HeldImages fresh;
};

template<typename Interface>
KVCalibrationBase<Interface>::KVCalibrationBase(KVCalibrationBundle *bundle, KVMeterParts *layer,
                                                QString const &reportPattern, Commit commit)
    : m_record(new Record)
{
    m_record->bundle = bundle;
    m_record->layer = layer;
    m_record->reportPattern = reportPattern;
    m_record->commit = commit;
}

template<typename Interface> KVCalibrationBase<Interface>::~KVCalibrationBase() = default;

template<typename Interface> QString KVCalibrationBase<Interface>::logFileName() const
{
    return reportFileName(m_record->layer, m_record->reportPattern);
}

template<typename Interface> int KVCalibrationBase<Interface>::errorCode()
{
    return 0;
}

template<typename Interface> QString KVCalibrationBase<Interface>::errorDescription()
{
    return QString();
}

template<typename Interface>
Colorimeter::CalibrationVerbosity KVCalibrationBase<Interface>::verbosity() const
{
    return m_record->bundle ? m_record->bundle->verbosity() : Colorimeter::SummaryVerbosity;
}

template<typename Interface> bool KVCalibrationBase<Interface>::isCalibrationSupported() const
{
    return m_record->bundle != nullptr;
}

template<typename Interface> bool KVCalibrationBase<Interface>::isVerificationSupported() const
{
    return false;
}

template<typename Interface>
bool KVCalibrationBase<Interface>::isCalibrationInterdependentBetweenSteps() const
{
    return false;
}

template<typename Interface>
bool KVCalibrationBase<Interface>::timeStampAvailable(Meter::CalibrationStepPtr const &) const
{
    return false;
}

template<typename Interface>
QDateTime KVCalibrationBase<Interface>::timeStamp(Meter::CalibrationStepPtr const &) const
{
    return QDateTime();
}

template<typename Interface>
QList<Meter::CalibrationStepPtr> KVCalibrationBase<Interface>::steps() const
{
    // Hands out a copy of the list, so a caller cannot add or remove steps through it; stepList
    // gives the reference for that.
    return m_record->steps;
}

template<typename Interface>
QList<QPair<QString, QString>> KVCalibrationBase<Interface>::setupParameters() const
{
    // The qualified name is needed because this member hides the free function. metaObject is
    // virtual, so the class name passed on is that of the concrete calibration, not of this base.
    return Tovani::setupParameters(m_record->layer, this->metaObject()->className());
}

template<typename Interface> bool KVCalibrationBase<Interface>::resetData()
{
    return false;
}

template<typename Interface>
bool KVCalibrationBase<Interface>::abort(Meter::CalibrationStepPtr const &)
{
    return false;
}

template<typename Interface>
bool KVCalibrationBase<Interface>::canAbort(Meter::CalibrationStepPtr const &) const
{
    return false;
}

template<typename Interface>
bool KVCalibrationBase<Interface>::verify(Meter::CalibrationStepPtr const &, int)
{
    return false;
}

template<typename Interface>
bool KVCalibrationBase<Interface>::calibrate(Meter::CalibrationStepPtr const &step,
                                             QString const &folder)
{
    // The member pointer still dispatches virtually, so the concrete kind's stageCalibration is
    // the one that runs.
    return commitOf(*this, m_record->layer, &KVCalibrationBase::stageCalibration,
                    m_record->workedOn,
                    m_record->commit == Commit::BoundToMeter ? &m_record->written : nullptr)
        .calibrate(step, folder);
}

template<typename Interface>
Colorimeter::CalibrationFinish
KVCalibrationBase<Interface>::finishCalibration(QList<Meter::CalibrationStepPtr> const &steps,
                                                QString const &folder, bool calibrate,
                                                Colorimeter::CalibrationMode reportMode)
{
    // Set up exactly as in calibrate, with the same workedOn and written records, so both ways of
    // saving work against one binding. Keep the two in step when changing either.
    return commitOf(*this, m_record->layer, &KVCalibrationBase::stageCalibration,
                    m_record->workedOn,
                    m_record->commit == Commit::BoundToMeter ? &m_record->written : nullptr)
        .finish(steps, folder, calibrate, reportMode);
}

template<typename Interface> short KVCalibrationBase<Interface>::average() const
{
    return m_record->average;
}

template<typename Interface> void KVCalibrationBase<Interface>::setAverage(short average)
{
    m_record->average = average;
}

template<typename Interface> KVCalibrationBundle *KVCalibrationBase<Interface>::bundle() const
{
    return m_record->bundle;
}

template<typename Interface> KVMeterParts *KVCalibrationBase<Interface>::layer() const
{
    return m_record->layer;
}

template<typename Interface> Colorimeter::IColorimeter *KVCalibrationBase<Interface>::meter() const
{
    return meterOf(m_record->layer);
}

template<typename Interface>
Colorimeter::IColorimeter *KVCalibrationBase<Interface>::openMeter() const
{
    // Null has two meanings here: a missing meter returns null with no error reported, while a
    // closed one reports -300 first. Callers have to test the result before using it.
    Colorimeter::IColorimeter *object = meter();
    if (object && !object->isOpen()) {
        reportError(m_record->layer, -300, text("Meter is unavailable for calibration"));
        return nullptr;
    }
    return object;
}

template<typename Interface>
QList<Meter::CalibrationStepPtr> &KVCalibrationBase<Interface>::stepList()
{
    return m_record->steps;
}

template<typename Interface> void KVCalibrationBase<Interface>::bindToMeter()
{
    // The three resets belong together: a list of written or freshly read images left over from an
    // earlier binding would be taken as true of the new meter.
    m_record->workedOn = instrumentName(m_record->layer);
    m_record->written.clear();
    readAfreshFromStart();
}

// Told on the thread that opens or closes the meter, as it happens. The
// process lives on the meter's thread, is made on the thread that opens the
// meter and is dropped on whichever thread drops the bundle's tables (the
// one that closes the meter, at the program's end the closing thread): a
// call queued for it would cross to the meter's thread, and one queued while
// another thread deleted the process, or after that thread's loop ended,
// was left holding the connection's slot. A direct call queues nothing; the
// process's own listeners are reached on their threads as before.
template<typename Interface> void KVCalibrationBase<Interface>::followMeter()
{
    // Without a meter nothing is connected, so this has to be called once there is one. Each call
    // adds its own pair of connections; calling it twice for one meter would announce every
    // opening and closing twice.
    if (Colorimeter::IColorimeter *object = meter()) {
        QObject::connect(object, &Meter::IMeter::opened, this, &KVCalibrationBase::processChanged,
                         Qt::DirectConnection);
        QObject::connect(object, &Meter::IMeter::closed, this, &KVCalibrationBase::processChanged,
                         Qt::DirectConnection);
    }
}

template<typename Interface> QString KVCalibrationBase<Interface>::text(char const *source) const
{
    // The translation context is the concrete class's name, so a message used in this base is
    // looked up separately for each kind; where no translation is found, the source text itself
    // comes back.
    return QCoreApplication::translate(this->metaObject()->className(), source);
}

template<typename Interface>
typename KVCalibrationBase<Interface>::HeldImages
KVCalibrationBase<Interface>::readImagesAfresh(HeldImages const &images)
{
    // Collects only the images whose bytes differ after the new read. Given A, B and C, with A
    // already read in this run, B unchanged and C altered, the result is C alone; the same call
    // repeated returns an empty list.
    HeldImages changed;
    KVMeterParts *layer = m_record->layer;
    if (!layer)
        return changed;
    for (auto const &image : images) {
        {
            // The lock covers just the test and the entry, not the slow read from the meter.
            // Entering the image before reading it keeps a second thread from reading it too, and
            // it stays entered even if the read fails.
            std::lock_guard<std::mutex> const locker(m_record->freshLock);
            if (m_record->fresh.contains(image))
                continue;
            m_record->fresh.append(image);
        }
        // Not read now (the meter did not hand it out): the record stays,
        // and Finish compares it with what the meter holds then.
        QByteArray const before = layer->heldRecordImage(image.first, image.second);
        // The read replaces what the layer holds, so the earlier bytes must be fetched before it;
        // the comparison is skipped when the read fails.
        if (layer->takeHeldImageAfresh(image.first, image.second)
            && layer->heldRecordImage(image.first, image.second) != before)
            changed.append(image);
    }
    return changed;
}

template<typename Interface> void KVCalibrationBase<Interface>::readAfreshFromStart()
{
    // Locked because a capture on another thread may be going through the list in
    // readImagesAfresh.
    std::lock_guard<std::mutex> const locker(m_record->freshLock);
    m_record->fresh.clear();
}

template<typename Interface> bool KVCalibrationBase<Interface>::requestAbort()
{
    // The exchange sets the flag and yields its former value in one step, so the first request
    // returns true and repeated ones false until clearAbortRequest.
    return !m_record->abortRequested.exchange(true);
}

template<typename Interface> void KVCalibrationBase<Interface>::clearAbortRequest()
{
    // Has to happen before a new run, or a leftover request would turn that run's first checked
    // result into an abort.
    m_record->abortRequested = false;
}

template<typename Interface> bool KVCalibrationBase<Interface>::unlessAborted(bool result)
{
    // A pending abort overrides even a successful result. The flag is left set, so later checks in
    // the same run report the abort as well.
    if (m_record->abortRequested)
        return reportError(m_record->layer, -301, text("Calibration aborted by user."));
    return result;
}

template<typename Interface>
bool KVCalibrationBase<Interface>::writeReport(
    QIODevice &device, Colorimeter::CalibrationMode asked, Colorimeter::CalibrationMode reportMode,
    QString const &kind, ReportPart const &body,
    std::function<QString(Colorimeter::IColorimeter &)> const &heading) const
{
    // Taken before the body is written, so the time in the footer does not depend on how long the
    // body takes.
    QDateTime const now = CalibrationClock::now();
    Colorimeter::IColorimeter *object = meter();
    // Leaves the device untouched when another mode was asked for or there is no meter to name in
    // the title.
    if (asked != reportMode || !object)
        return false;
    QTextStream out(&device);
    // Must precede the first output, since text already written would have used the default codec.
    out.setCodec("UTF-8");
    // With kind "Dark", model "M1" and serial number "12" this gives "Dark report for M1 S/N 12".
    // Passing all three to one arg call keeps a percent sign in a model name from being taken as a
    // placeholder.
    QString title
        = QStringLiteral("%1 report for %2 S/N %3")
              .arg(kind, latin1UpToNul(object->model()), latin1UpToNul(object->serialNumber()));
    if (heading)
        title += heading(*object);
    out << this->formatHeader(title);
    body(out, *object);
    out << this->formatFooter(
        QStringLiteral("%1 completed on %2").arg(kind, Numbers::WrittenForm::time(now)));
    // A report that did not reach its device is no report.
    out.flush();
    // The stream keeps its first error, so a write that failed anywhere in the header, body or
    // footer still shows here.
    return out.status() == QTextStream::Ok;
}

// The member bodies are visible only in this source file, so a new calibration interface needs its
// own line here, or classes built on it will not link.
template class KVCalibrationBase<Colorimeter::IAbsoluteCalibration>;
template class KVCalibrationBase<Colorimeter::IDarkCalibration>;
template class KVCalibrationBase<Colorimeter::IExposureLinearityCalibration>;
template class KVCalibrationBase<Colorimeter::IOffsetCalibration>;
template class KVCalibrationBase<Colorimeter::IRadiometricCalibration>;
template class KVCalibrationBase<Colorimeter::IRangeCalibration>;
template class KVCalibrationBase<Colorimeter::IResponsivityCalibration>;
template class KVCalibrationBase<Colorimeter::IStraylightCalibration>;
template class KVCalibrationBase<Colorimeter::IWavelengthCalibration>;

} // namespace Tovani
