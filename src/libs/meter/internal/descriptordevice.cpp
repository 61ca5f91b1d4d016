#include "descriptordevice.h"

#include "timing.h"

#include <QDeadlineTimer>

#include <cerrno>
#include <climits>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace Meter {
namespace Internal {

namespace {

// More than a meter's longest reply block; one system call takes it whole.
constexpr int ReadChunk = 65536;
// How long a write may wait for room in the system's buffer.
constexpr int WriteWait = 5000;

} // namespace

DescriptorDevice::DescriptorDevice(qintptr descriptor, Kind kind, QObject *parent)
    : QIODevice(parent)
    , m_descriptor(descriptor)
    , m_kind(kind)
{
    m_buffer.resize(ReadChunk);
    m_buffer.resize(0);
    open(QIODevice::ReadWrite | QIODevice::Unbuffered);
}

bool DescriptorDevice::fill() const
{
    if (m_ended)
        return false;
    if (m_taken == m_buffer.size()) {
        m_buffer.resize(0);
        m_taken = 0;
    }
    int const had = m_buffer.size();
    m_buffer.resize(had + ReadChunk);
    bool const socket = m_kind == Kind::Socket;
    ssize_t got;
    do {
        got = socket ? ::recv(int(m_descriptor), m_buffer.data() + had, ReadChunk, MSG_DONTWAIT)
                     : ::read(int(m_descriptor), m_buffer.data() + had, ReadChunk);
    } while (got < 0 && errno == EINTR);
    m_buffer.resize(had + int(qMax<ssize_t>(got, 0)));
    if ((got == 0 && socket) || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK))
        m_ended = true;
    return got > 0;
}

bool DescriptorDevice::discardStaleInput()
{
    // Bounded, so that a peer that never stops sending cannot hold the caller.
    for (int round = 0; round < 64 && fill(); ++round) {
        m_buffer.resize(0);
        m_taken = 0;
    }
    m_buffer.resize(0);
    m_taken = 0;
    return !m_ended;
}

qint64 DescriptorDevice::bytesAvailable() const
{
    if (m_taken == m_buffer.size())
        fill();
    return m_buffer.size() - m_taken + QIODevice::bytesAvailable();
}

short DescriptorDevice::waitFor(short events, int msecs) const
{
    QDeadlineTimer const deadline(msecs < 0 ? QDeadlineTimer::Forever : qint64(msecs));
    for (;;) {
        if (abortRequested())
            return 0;
        qint64 const left = deadline.remainingTime();
        pollfd ready { int(m_descriptor), events, 0 };
        int const slice = int(left < 0 ? AbortSlice : qMin<qint64>(left, AbortSlice));
        int const answer = ::poll(&ready, 1, slice);
        if (answer > 0)
            return ready.revents;
        if (answer < 0 && errno != EINTR) {
            m_ended = true;
            return 0;
        }
        if (deadline.hasExpired())
            return 0;
    }
}

bool DescriptorDevice::waitForReadyRead(int msecs)
{
    // Waits for bytes beyond those held, as a socket does (a line reader
    // waits for the rest of its line). Readable with nothing to read is the
    // end of the connection (fill() notes it), or on a terminal line a
    // wake-up with nothing come, which waits on.
    QDeadlineTimer const deadline(msecs < 0 ? QDeadlineTimer::Forever : qint64(msecs));
    while (!m_ended) {
        short const ready = waitFor(POLLIN, int(qMin<qint64>(deadline.remainingTime(), INT_MAX)));
        if (!ready)
            return false;
        if (fill())
            return true;
        if (ready & (POLLHUP | POLLERR | POLLNVAL))
            m_ended = true;
        else if (deadline.hasExpired())
            return false;
    }
    return false;
}

bool DescriptorDevice::canReadLine() const
{
    if (m_taken == m_buffer.size())
        fill();
    return m_buffer.indexOf('\n', m_taken) >= 0 || QIODevice::canReadLine();
}

bool DescriptorDevice::waitForBytesWritten(int)
{
    // Every byte was handed to the system as it was written.
    return false;
}

qint64 DescriptorDevice::readData(char *data, qint64 maxSize)
{
    if (m_taken == m_buffer.size() && !fill())
        return m_ended ? -1 : 0;
    qint64 const n = qMin<qint64>(maxSize, m_buffer.size() - m_taken);
    memcpy(data, m_buffer.constData() + m_taken, size_t(n));
    m_taken += int(n);
    return n;
}

qint64 DescriptorDevice::writeData(char const *data, qint64 maxSize)
{
    qint64 written = 0;
    while (written < maxSize && !m_ended) {
        size_t const left = size_t(maxSize - written);
        ssize_t const sent = m_kind == Kind::Socket
            ? ::send(int(m_descriptor), data + written, left, MSG_DONTWAIT | MSG_NOSIGNAL)
            : ::write(int(m_descriptor), data + written, left);
        if (sent > 0) {
            written += sent;
        } else if (sent < 0 && errno == EINTR) {
            continue;
        } else if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!waitFor(POLLOUT, WriteWait))
                break;
        } else {
            m_ended = true;
        }
    }
    return written > 0 || maxSize == 0 ? written : -1;
}

} // namespace Internal
} // namespace Meter
