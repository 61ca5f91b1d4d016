/*
 * Supplies the byte-level tools with which a message talks to a device, and plain bases for what a
 * concrete message overrides. The pun() overloads write and then wait up to the write wait for the
 * bytes to leave. The rdr() overloads gather a reply until enough bytes came, the line stayed
 * silent too long or a deadline passed. Timings, status and the count of bytes heard are plain
 * members without a lock.
 */
#include "imessage.h"

#include "internal/timing.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QIODevice>
#include <QThread>

#include <climits>

namespace Meter {

IMessage::IMessage() = default;
IMessage::~IMessage() = default;

QByteArray IMessage::writeBuffer() const
{
    return m_writeBuffer;
}

QByteArray IMessage::readBuffer() const
{
    return m_readBuffer;
}

QByteArray IMessage::identifier() const
{
    return QByteArray();
}

int IMessage::readWait() const
{
    return m_readWait;
}

void IMessage::setReadWait(int ms)
{
    m_readWait = ms;
}

int IMessage::writeWait() const
{
    return m_writeWait;
}

void IMessage::setWriteWait(int ms)
{
    m_writeWait = ms;
}

int IMessage::pause() const
{
    return m_pause;
}

void IMessage::setPause(int ms)
{
    m_pause = ms;
}

int IMessage::punchDelay() const
{
    return m_punchDelay;
}

void IMessage::setPunchDelay(int ms)
{
    m_punchDelay = ms;
}

bool IMessage::run(QIODevice *, short, CommunicationMethod)
{
    clearStatus();
    return false;
}

bool IMessage::run(QSharedPointer<IChannel>, short)
{
    clearStatus();
    return false;
}

void IMessage::clear()
{
    // Empties the two buffers only; the status, the timings and the count of bytes heard stay as
    // they are.
    m_writeBuffer.clear();
    m_readBuffer.clear();
}

QByteArray IMessage::transmitData() const
{
    return QByteArray();
}

bool IMessage::receiveData(const QByteArray &)
{
    return false;
}

void IMessage::beforeRun(QIODevice *) { }

void IMessage::afterRun(QIODevice *) { }

MessageStatus IMessage::status() const
{
    return m_status;
}

bool IMessage::setStatus(qint64 code, const QString &text)
{
    m_status = MessageStatus(code, text);
    // Zero counts as success. A negative code lets a caller record its reason and fail in one
    // statement, as verifyDevice() does.
    return code >= 0;
}

void IMessage::clearStatus()
{
    m_status.clear();
}

bool IMessage::verifyDevice(QIODevice *device)
{
    // The null check comes first because the later ones call the device. Success leaves an earlier
    // status in place.
    if (!device)
        return setStatus(-1, tr("Communication channel is not available"));
    if (!device->isOpen())
        return setStatus(-2, tr("Communication channel is not open"));
    if (!device->isWritable())
        return setStatus(-4, tr("Communication channel is not writable"));
    if (!device->isReadable())
        return setStatus(-3, tr("Communication channel is not readable"));
    return true;
}

void IMessage::doPause()
{
    if (m_pause > 0)
        Internal::delayFor(m_pause);
}

void IMessage::wait(unsigned long ms)
{
    // A negative argument arrives as a huge unsigned value: -1 becomes the largest unsigned long,
    // is above INT_MAX and returns at once.
    if (ms == 0 || ms > static_cast<unsigned long>(INT_MAX))
        return;
    Internal::delayFor(static_cast<long long>(ms));
}

void IMessage::sleep(unsigned long ms)
{
    QThread::msleep(ms);
}

qint64 IMessage::pun(QIODevice *device, char c)
{
    const qint64 written = device->write(&c, 1);
    // An error gives a negative count and skips the wait. The result tells what the device
    // accepted, not how the wait ended.
    if (written > 0)
        device->waitForBytesWritten(m_writeWait);
    return written;
}

qint64 IMessage::pun(QIODevice *device, const char *data, qint64 n, bool slow)
{
    if (!slow) {
        const qint64 written = device->write(data, n);
        if (written > 0)
            device->waitForBytesWritten(m_writeWait);
        return written;
    }
    // Each byte is written and waited for before the next. A failure returns the bytes written so
    // far: if the third of 5 fails, the answer is 2.
    for (qint64 i = 0; i < n; ++i) {
        if (pun(device, data[i]) != 1)
            return i;
    }
    return n;
}

qint64 IMessage::pun(QIODevice *device, const QByteArray &bytes, bool slow)
{
    return pun(device, bytes.constData(), bytes.size(), slow);
}

qint64 IMessage::punSlow(QIODevice *device, const QByteArray &bytes, int delay)
{
    for (int i = 0; i < bytes.size(); ++i) {
        // A negative delay counts as 1 ms. The pause precedes the first byte too, so 10 bytes at 5
        // ms spend 50 ms pausing.
        if (delay != 0)
            Internal::delayFor(delay < 0 ? 1 : delay);
        if (device->write(bytes.constData() + i, 1) != 1)
            return i;
        device->waitForBytesWritten(m_writeWait);
    }
    return bytes.size();
}

QByteArray IMessage::rdr(QIODevice *device, qint64 count)
{
    return rdr(device, count, QDeadlineTimer(QDeadlineTimer::Forever));
}

qint64 IMessage::replyBudget(int readWait, qint64 bytes)
{
    // Widened before doubling, so a large wait cannot overflow an int. A read wait of 1000 ms and
    // 20 bytes give 2020 ms.
    return 2 * qint64(qMax(readWait, 0)) + qMax<qint64>(bytes, 0);
}

QByteArray IMessage::rdr(QIODevice *device, qint64 count, QDeadlineTimer const &deadline)
{
    QByteArray gathered;
    // With a read wait of 0 or less nothing is read, not even bytes already buffered.
    if (m_readWait <= 0 || count <= 0 || !device)
        return gathered;
    QElapsedTimer sinceLastByte;
    sinceLastByte.start();
    while (gathered.size() < count) {
        const qint64 available = device->bytesAvailable();
        if (available > 0) {
            // Bytes beyond the count stay in the device for the next read: with 10 available and 4
            // still missing, 4 are taken.
            const qint64 wanted = qMin(available, count - gathered.size());
            const QByteArray chunk = device->read(wanted);
            if (chunk.isEmpty())
                break; // the device claims data it cannot deliver
            gathered.append(chunk);
            m_heard += chunk.size();
            sinceLastByte.restart();
            continue;
        }
        qint64 left = m_readWait - sinceLastByte.elapsed();
        // remainingTime() is -1 for a deadline that never ends, which would stop the read at once.
        // With 700 ms of silence left and 200 ms to the deadline, the wait is 200 ms.
        if (!deadline.isForever())
            left = qMin(left, deadline.remainingTime());
        if (left <= 0)
            break;
        // Sleeps until a byte comes or the inactivity time is over. A false
        // answer with nothing buffered means the time is over, the exchange
        // was aborted or the device can deliver nothing more (a dropped
        // connection), so waiting on would only spin.
        if (!Internal::waitForInput(device, static_cast<int>(left))
            && device->bytesAvailable() <= 0)
            break;
    }
    // May hold fewer bytes than asked for; the size is the only sign of a short reply.
    return gathered;
}

qint64 IMessage::rdr(QIODevice *device, char *dest, qint64 count)
{
    const QByteArray bytes = rdr(device, count);
    const qint64 n = qMin<qint64>(count, bytes.size());
    // With a null dest the bytes are still taken from the device and counted, but dropped.
    if (dest && n > 0)
        memcpy(dest, bytes.constData(), static_cast<size_t>(n));
    return bytes.size();
}

} // namespace Meter
