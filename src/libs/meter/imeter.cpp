/*
 * Keeps the state that instruments share behind d_ptr: the channel, the last status, the busy flag
 * and the abort flag. The status is guarded by a mutex and the flags are atomic, so they can be
 * used from several threads; the channel has no lock here. An operation claims the meter through a
 * BusyHelper, which holds the busy flag for its lifetime. Most other methods are placeholders for
 * instruments to override.
 */
#include "imeter.h"

#include "busyhelper.h"
#include "imeterprivate.h"

#include <QThread>

namespace Meter {

MeterPtr adoptMeter(IMeter *meter)
{
    // deleteLater() leaves the deletion to the event loop of the meter's thread, so a meter let go
    // elsewhere lives on until that loop gets to it.
    return MeterPtr(meter, [](IMeter *held) {
        if (held->thread() == QThread::currentThread())
            delete held;
        else
            held->deleteLater();
    });
}

void registerMeterMetaTypes()
{
    // A local static is initialized once even when several threads construct meters together, so
    // the registration runs a single time.
    static bool const registered = [] {
        qRegisterMetaType<Meter::IReadingPtr>("Meter::IReadingPtr");
        qRegisterMetaType<Meter::MeterStatus>("Meter::MeterStatus");
        qRegisterMetaType<Meter::IChannel::ChannelPtr>("Meter::IChannel::ChannelPtr");
        qRegisterMetaType<Meter::MeterPtr>("Meter::MeterPtr");
        qRegisterMetaType<Meter::MeterList>("Meter::MeterList");
        return true;
    }();
    Q_UNUSED(registered)
}

IMeterPrivate::IMeterPrivate(IMeter *owner)
    : QObject(nullptr)
    , owner(owner)
{ }

IMeterPrivate::~IMeterPrivate() = default;

IMeter::IMeter()
    : IMeter(nullptr)
{ }

IMeter::IMeter(IMeterPrivate *d)
    : QObject(nullptr)
    , d_ptr(d ? d : new IMeterPrivate(this))
{
    // A private part handed in by a subclass gets its owner here, whatever it was built with.
    d_ptr->owner = this;
    // As a child it moves along when the meter is moved to another thread.
    d_ptr->setParent(this);
    registerMeterMetaTypes();
}

IMeter::~IMeter()
{
    // Deleting a child also takes it off its parent's list, so the QObject destructor does not
    // delete it again.
    delete d_ptr;
    d_ptr = nullptr;
}

QString IMeter::version(int) const
{
    return QString();
}

int IMeter::majorVersion(int) const
{
    return 0;
}

int IMeter::minorVersion(int) const
{
    return 0;
}

bool IMeter::checkVersion(int, int, int) const
{
    return false;
}

QByteArray IMeter::serialNumber() const
{
    return QByteArray();
}

QByteArray IMeter::model() const
{
    return QByteArray();
}

int IMeter::modelNumber() const
{
    return 0;
}

QString IMeter::provider() const
{
    return QString();
}

void IMeter::setModel(QByteArray const &) { }

bool IMeter::supportsAlias() const
{
    return false;
}

QString IMeter::alias() const
{
    return QString();
}

bool IMeter::setAlias(QString const &)
{
    return false;
}

IMeter::ModelList IMeter::availableModels() const
{
    return {};
}

short IMeter::meterType() const
{
    return -1;
}

QDateTime IMeter::time() const
{
    return QDateTime();
}

void IMeter::setTime(QDateTime const &) { }

bool IMeter::isOpen() const
{
    return false;
}

bool IMeter::open()
{
    return false;
}

bool IMeter::close()
{
    return false;
}

void IMeter::dropLink()
{
    if (isOpen())
        close();
}

bool IMeter::supportsAsyncMeasure() const
{
    return false;
}

bool IMeter::measure()
{
    return false;
}

void IMeter::abort() { }

QSharedPointer<IReading> IMeter::reading() const
{
    return {};
}

QSharedPointer<IMeterArchive> IMeter::archive()
{
    return {};
}

QSharedPointer<IMeterUpgrade> IMeter::upgrade()
{
    return {};
}

IMeterConfiguration *IMeter::configuration() const
{
    return nullptr;
}

IMeterSetup *IMeter::setup()
{
    return nullptr;
}

bool IMeter::saveSetup()
{
    return false;
}

QList<QPair<QString, QString>> IMeter::setupParameters() const
{
    return {};
}

IMeterCorrection *IMeter::correction()
{
    return nullptr;
}

bool IMeter::saveCorrection()
{
    return false;
}

IChannel::ChannelPtr IMeter::channel() const
{
    return d_ptr->channel;
}

IChannel::ChannelPtr IMeter::takeChannel()
{
    IChannel::ChannelPtr taken = d_ptr->channel;
    // The meter gives up its share and the returned pointer keeps the channel alive. No
    // channelChanged() is emitted.
    if (taken)
        d_ptr->channel.reset();
    return taken;
}

void IMeter::serialize(QMap<QString, QVariant> &, Core::ISerializationContext *) const { }

void IMeter::deserialize(QMap<QString, QVariant> const &, Core::ISerializationContext *) { }

void IMeter::setChannel(IChannel::ChannelPtr &channel)
{
    // Null does not clear the current channel; takeChannel() does that. Setting the same channel
    // again announces nothing.
    if (!channel || channel == d_ptr->channel)
        return;
    takeChannel();
    // Stored before the signal and the hook, so both find the new channel through channel().
    d_ptr->channel = channel;
    emit channelChanged(d_ptr->channel);
    onChannelChanged();
}

void IMeter::onChannelChanged() { }

bool IMeter::checkLink()
{
    return isOpen();
}

MeterStatus IMeter::lastStatus() const
{
    std::lock_guard<std::mutex> locker(d_ptr->statusMutex);
    return d_ptr->status;
}

bool IMeter::setStatus(MeterStatus::Type type, qint64 code, QString text, QDateTime time)
{
    MeterStatus const reported(type, code, std::move(text), std::move(time));
    {
        // The lock ends before the signal: a directly connected receiver that calls lastStatus()
        // would otherwise lock the same mutex again and hang.
        std::lock_guard<std::mutex> locker(d_ptr->statusMutex);
        d_ptr->status = reported;
    }
    emit status(reported);
    // The type alone decides; unlike in IMessage::setStatus(), a negative code does not make the
    // result false.
    return type != MeterStatus::Error && type != MeterStatus::Failure;
}

void IMeter::clearStatus()
{
    std::lock_guard<std::mutex> locker(d_ptr->statusMutex);
    d_ptr->status.clear();
}

bool IMeter::isBusy() const
{
    return d_ptr->busy.load();
}

void IMeter::setBusy(bool busy)
{
    // exchange() returns the earlier value, so only a real change is announced. It does not tell
    // the caller who set the flag; tryAcquireBusy() does.
    if (d_ptr->busy.exchange(busy) != busy)
        emit busyChanged(busy);
}

bool IMeter::tryAcquireBusy()
{
    bool expected = false;
    // Test and set are one step, so of two threads trying together one wins. Asking isBusy() and
    // then calling setBusy(true) could let both in.
    if (!d_ptr->busy.compare_exchange_strong(expected, true))
        return false;
    emit busyChanged(true);
    return true;
}

bool IMeter::canAbort() const
{
    return d_ptr->canAbort.load();
}

void IMeter::setCanAbort(bool canAbort)
{
    if (d_ptr->canAbort.exchange(canAbort) != canAbort)
        emit abortChanged(canAbort);
}

void IMeter::startMeasure()
{
    // Only announces the start; the busy flag is a separate matter and is not touched.
    emit measureStarted();
}

void IMeter::completeMeasure()
{
    emit measureCompleted();
}

void IMeter::setVerbose(uint) { }

MeterPreference::MeterPreference()
    : QObject(nullptr)
{ }

BusyHelper::BusyHelper(IMeter *meter)
    : m_meter(meter)
    , m_acquired(false)
{
    if (m_meter)
        m_acquired = m_meter->tryAcquireBusy();
}

BusyHelper::~BusyHelper()
{
    // Only the helper that set the flag clears it. A nested helper on the same meter acquires
    // nothing and leaves the flag to the outer one.
    if (m_acquired && m_meter)
        m_meter->setBusy(false);
    m_meter = nullptr;
}

bool BusyHelper::isPreviouslyBusy() const
{
    // Also true for a null meter, since nothing was acquired.
    return !m_acquired;
}

} // namespace Meter
