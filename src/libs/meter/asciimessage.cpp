/*
 * Sends a text command to a device and collects the reply as a byte count or as a number of lines.
 * Blocking use goes through run(), which repeats runOnce() until one exchange succeeds, the
 * attempts run out or the user aborts; each exchange pauses, empties the read buffer, writes and
 * then reads. A caller that moves the bytes itself takes them from transmitData() and feeds the
 * answer to receiveData(), which gathers chunks in a buffer of its own.
 */
#include "asciimessage.h"

#include "ichannel.h"
#include "internal/timing.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QIODevice>

namespace Meter {

namespace {
constexpr qint64 MaxLineRead = 1000;
}

AsciiMessage::AsciiMessage()
{
    // Used only when the text goes out through punSlow(); a whole-frame send ignores it.
    setPunchDelay(200);
}

AsciiMessage::AsciiMessage(QByteArray text, int readWait, int pause)
    : AsciiMessage()
{
    m_writeBuffer = text;
    setReadWait(readWait);
    setPause(pause);
}

AsciiMessage::~AsciiMessage() = default;

int AsciiMessage::readMode() const
{
    return m_readMode;
}

void AsciiMessage::setReadMode(int mode)
{
    m_readMode = mode;
}

void AsciiMessage::setAsciiWrite(QByteArray text)
{
    m_writeBuffer = text;
}

void AsciiMessage::setAsciiWrite(void *data, qint64 length)
{
    m_writeBuffer.clear();
    if (length <= 0)
        return;
    const int n = static_cast<int>(qMin<qint64>(length, INT_MAX));
    // With data given, the buffer is a view and not a copy, so the caller's memory must stay alive
    // and unchanged while this message uses it. Without data the text is that many zero bytes.
    m_writeBuffer
        = data ? QByteArray::fromRawData(static_cast<const char *>(data), n) : QByteArray(n, '\0');
}

int AsciiMessage::readCount() const
{
    return m_readCount;
}

void AsciiMessage::setReadCount(int count)
{
    m_readCount = count;
}

void AsciiMessage::clear()
{
    m_readBuffer.clear();
}

QByteArray AsciiMessage::transmitData() const
{
    // Building from pointer and size makes a deep copy, so the result stays valid even when the
    // write buffer is only a view of caller memory.
    return QByteArray(m_writeBuffer.constData(), m_writeBuffer.size());
}

bool AsciiMessage::receiveData(const QByteArray &bytes)
{
    m_accumulator.append(bytes);
    int n;
    if (m_readMode == Lines)
        n = m_accumulator.count('\r');
    else if (m_readMode == Bytes)
        n = m_accumulator.size();
    else
        return false;
    return n >= m_readCount;
}

void AsciiMessage::beforeRun(QIODevice *)
{
    doPause();
}

void AsciiMessage::afterRun(QIODevice *) { }

bool AsciiMessage::run(QIODevice *device, short attempts, CommunicationMethod method)
{
    // With zero or negative attempts nothing is sent and the result is false.
    for (short attempt = 0; attempt < attempts; ++attempt) {
        if (runOnce(device, method))
            return true;
        // An aborted exchange is not tried again.
        if (Internal::abortRequested())
            return setStatus(-13, tr("Communication aborted"));
    }
    return false;
}

bool AsciiMessage::run(QSharedPointer<IChannel> channel, short attempts)
{
    if (!channel)
        return setStatus(-1, tr("Communication channel is not available"));
    return channel->executeMessage(this, attempts);
}

bool AsciiMessage::readLines(QIODevice *device)
{
    // Each wait restarts with every chunk that arrives, so a peer that keeps
    // sending without ever ending its lines would hold the read forever; the
    // whole read is therefore bounded by one read wait per expected line and
    // one more.
    QElapsedTimer total;
    total.start();
    // In milliseconds: a read wait of 500 and 3 expected lines give 500 * 4 = 2000.
    const qint64 limit = qint64(readWait()) * (qint64(m_readCount) + 1);
    int remaining = m_readCount;
    while (remaining > 0) {
        if (total.elapsed() > limit)
            return false;
        if (device->bytesAvailable() != 0 && device->canReadLine()) {
            // A line longer than the maximum arrives in pieces, and only the piece that ends in a
            // newline counts as a line.
            m_readBuffer.append(device->readLine(MaxLineRead));
            if (m_readBuffer.endsWith('\n'))
                --remaining;
        } else if (!Internal::waitForInput(device, readWait())) {
            return false;
        }
    }
    return true;
}

bool AsciiMessage::runOnce(QIODevice *device, CommunicationMethod method)
{
    clearStatus();
    if (!verifyDevice(device))
        return false;
    beforeRun(device);
    clear();
    const qint64 written = method == WholeFrame ? pun(device, m_writeBuffer, false)
                                                : punSlow(device, m_writeBuffer, punchDelay());
    // A failed run says why, like a binary one does.
    if (m_readMode == Lines) {
        if (!readLines(device))
            return setStatus(-11, tr("Communication timed out receiving message"));
    } else if (m_readMode == Bytes && m_readCount > 0) {
        // A short reply is no failure: some meters do not answer the line.
        m_readBuffer
            = rdr(device, m_readCount, QDeadlineTimer(replyBudget(readWait(), m_readCount)));
    }
    // Checked after the read, so in line mode a missing reply is reported before an incomplete
    // send.
    if (written != m_writeBuffer.size())
        return setStatus(-8, tr("Communication timed out sending message"));
    afterRun(device);
    return true;
}

} // namespace Meter
