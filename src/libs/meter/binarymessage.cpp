/*
 * Exchanges binary commands with a meter and checks the replies. In blocking use, run() sends the
 * frame whole or piece by piece through transmit(), pauses, and lets receive() read handshake,
 * payload and signature, repeating this until an attempt succeeds. Where the bytes are moved
 * elsewhere, transmitData() gives the frame and receiveData() collects the reply in a packet
 * buffer until it is complete; receivePacket() reads a whole reply and checks it the same way. The
 * size of the read buffer decides how many reply bytes all of them expect, so it must be set
 * before the exchange.
 */
#include "binarymessage.h"

#include "ichannel.h"
#include "internal/timing.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QIODevice>

namespace Meter {

namespace {

constexpr char Handshake = 0x06;
constexpr quint8 ExtendedCode = 0x40;

// A buffer of n bytes: zeros, or a view of the caller's bytes that is copied
// only when the message writes into it.
QByteArray wrap(void *data, qint64 length)
{
    if (length <= 0)
        return QByteArray();
    // QByteArray sizes are handled as int here, so a larger length is cut to INT_MAX instead of
    // wrapping to a negative number.
    const int n = static_cast<int>(qMin<qint64>(length, INT_MAX));
    if (!data)
        return QByteArray(n, '\0');
    // The caller's memory must outlive the buffer's use of it, since nothing is copied here.
    return QByteArray::fromRawData(static_cast<const char *>(data), n);
}

} // namespace

BinaryMessage::BinaryMessage() = default;

BinaryMessage::BinaryMessage(short command, void *tx, qint64 txLength, void *rx, qint64 rxLength,
                             int readWait, int pause)
    : m_command(command)
{
    // The setters do the work so that the expected reply count is set along with the read buffer.
    setBinaryWrite(tx, txLength);
    setBinaryRead(rx, rxLength);
    setReadWait(readWait);
    setPause(pause);
}

BinaryMessage::BinaryMessage(short command, qint64 txLength, qint64 rxLength, int readWait,
                             int pause)
    : BinaryMessage(command, nullptr, txLength, nullptr, rxLength, readWait, pause)
{ }

BinaryMessage::~BinaryMessage() = default;

QByteArray BinaryMessage::identifier() const
{
    // The code as a signed decimal number: 0x0040 gives "64", and codes from 0x8000 up come out
    // negative.
    return QByteArray::number(m_command);
}

short BinaryMessage::command() const
{
    return m_command;
}

void BinaryMessage::setCommand(short command)
{
    m_command = command;
}

void BinaryMessage::setBinaryBuffers(void *tx, qint64 txLength, void *rx, qint64 rxLength)
{
    setBinaryWrite(tx, txLength);
    setBinaryRead(rx, rxLength);
}

void BinaryMessage::setBinaryWrite(void *data, qint64 length)
{
    m_writeBuffer.clear();
    m_writeBuffer = wrap(data, length);
}

qint64 BinaryMessage::binaryWriteSize() const
{
    return m_writeBuffer.size();
}

void BinaryMessage::setBinaryRead(void *data, qint64 length)
{
    m_readBuffer.clear();
    // Bytes gathered for the former reply must go too, or receiveData() would take them for the
    // start of the new one.
    m_packet.clear();
    m_readBuffer = wrap(data, length);
    setExpectedCount();
}

qint64 BinaryMessage::binaryReadSize() const
{
    return m_readBuffer.size();
}

void BinaryMessage::setExpectedCount()
{
    // A payload of 4 bytes makes 6: one for the handshake, four of payload, one for the signature.
    // Without a payload there is no signature either.
    m_expectedCount = m_readBuffer.isEmpty() ? 1 : m_readBuffer.size() + 2;
}

quint8 BinaryMessage::signature(const char *data, qint64 length)
{
    // The sum wraps at 256, and adding the signature brings it back to 0: bytes 0x40 and 0x12 add
    // up to 0x52, so the signature is 0xAE. No bytes give 0.
    quint8 sum = 0;
    for (qint64 i = 0; i < length; ++i)
        sum = static_cast<quint8>(sum + static_cast<quint8>(data[i]));
    return static_cast<quint8>(-sum);
}

QByteArray BinaryMessage::header() const
{
    QByteArray bytes;
    // Going through an unsigned type keeps the sign of a negative command out of the shift below.
    const auto low = static_cast<quint8>(static_cast<quint16>(m_command) & 0xFF);
    bytes.append(static_cast<char>(low));
    // The high byte is sent only behind this low byte: 0x1240 goes out as 0x40 0x12, while 0x1205
    // goes out as 0x05 alone.
    if (low == ExtendedCode)
        bytes.append(static_cast<char>((static_cast<quint16>(m_command) >> 8) & 0xFF));
    return bytes;
}

QByteArray BinaryMessage::transmitData() const
{
    QByteArray frame = header();
    frame.append(m_writeBuffer);
    // The signature covers header and payload, so it has to be appended last.
    frame.append(static_cast<char>(signature(frame.constData(), frame.size())));
    return frame;
}

bool BinaryMessage::transmit(QIODevice *device)
{
    if (!verifyDevice(device))
        return false;
    const QByteArray head = header();
    if (pun(device, head.at(0)) != 1)
        return setStatus(-6, tr("Communication timed out sending message header"));
    if (head.size() > 1 && pun(device, head.at(1)) != 1)
        return setStatus(-7, tr("Communication timed out sending extended message header"));
    if (!m_writeBuffer.isEmpty() && pun(device, m_writeBuffer, false) != m_writeBuffer.size())
        return setStatus(-8, tr("Communication timed out sending message"));
    // Signatures of parts add up, modulo 256, to the signature of the whole, so this equals the
    // last byte of transmitData(). Header 0x05 gives 0xFB and payload 0x10 gives 0xF0; their sum
    // is 0xEB, the signature of 0x05 0x10.
    const quint8 sum
        = static_cast<quint8>(signature(head.constData(), head.size())
                              + signature(m_writeBuffer.constData(), m_writeBuffer.size()));
    if (pun(device, static_cast<char>(sum)) != 1)
        return setStatus(-9, tr("Communication timed out sending message signature"));
    return true;
}

bool BinaryMessage::receive(QIODevice *device)
{
    if (!verifyDevice(device))
        return false;
    // One deadline covers all three reads, so time spent waiting for the handshake is no longer
    // there for payload and signature.
    const QDeadlineTimer deadline(replyBudget(readWait(), m_expectedCount));
    QElapsedTimer answer;
    answer.start();
    const QByteArray handshake = rdr(device, 1, deadline);
    // The meter's answer time, or its silence; not a wait the user cut short.
    if (!Internal::abortRequested())
        noteAnswerWait(answer.elapsed());
    if (handshake.size() != 1 || handshake.at(0) != Handshake)
        return setStatus(-10, tr("Communication timed out receiving message handshake"));
    const qint64 m = binaryReadSize();
    if (m == 0)
        return true;
    const QByteArray payload = rdr(device, m, deadline);
    // The reply goes into the message's own copy, never into caller memory.
    char *dest = m_readBuffer.data();
    // Filled before length and signature are checked, so the read buffer holds a valid reply only
    // when this method returns true. The copy is bounded by what arrived.
    memcpy(dest, payload.constData(), static_cast<size_t>(qMin<qint64>(payload.size(), m)));
    if (payload.size() < m)
        return setStatus(-11, tr("Communication timed out receiving message"));
    // The reply's signature covers the payload alone, without the handshake.
    const QByteArray sig = rdr(device, 1, deadline);
    if (sig.size() != 1
        || static_cast<quint8>(sig.at(0)) != signature(payload.constData(), payload.size()))
        return setStatus(-12, tr("Communication timed out receiving message signature"));
    return true;
}

bool BinaryMessage::receiveData(const QByteArray &bytes)
{
    m_packet.append(bytes);
    // The test for an empty packet protects the access to the first byte below, because the
    // expected count is 0 until a read buffer has been set.
    if (m_packet.isEmpty() || m_packet.size() < m_expectedCount)
        return false;
    const qint64 m = binaryReadSize();
    const bool handshakeOk = m_packet.at(0) == Handshake;
    if (m == 0)
        return handshakeOk;
    // The expected count follows the read buffer, but a packet shorter than
    // a full reply must never be read past its end.
    if (m_packet.size() < m + 2)
        return false;
    // The payload starts at index 1, so the signature is at m + 1. For m = 2, the packet 06 01 02
    // FD passes: 1 + 2 = 3, and its signature is 0xFD.
    const bool signatureOk = static_cast<quint8>(m_packet.at(static_cast<int>(m) + 1))
        == signature(m_packet.constData() + 1, m);
    // Copied whatever the checks said; false can thus mean an incomplete packet or a complete one
    // that is wrong.
    memcpy(m_readBuffer.data(), m_packet.constData() + 1, static_cast<size_t>(m));
    return handshakeOk && signatureOk;
}

bool BinaryMessage::receivePacket(QIODevice *device)
{
    if (!verifyDevice(device))
        return false;
    const QByteArray packet
        = rdr(device, m_expectedCount, QDeadlineTimer(replyBudget(readWait(), m_expectedCount)));
    if (packet.size() < m_expectedCount)
        return setStatus(-10, tr("Communication timed out receiving message packet"));
    // receiveData() appends, so leftovers of an earlier packet would shift the handshake away from
    // index 0.
    m_packet.clear();
    if (!receiveData(packet))
        return setStatus(-10, tr("Invalid message packet"));
    return true;
}

bool BinaryMessage::run(QIODevice *device, short attempts, CommunicationMethod method)
{
    clearStatus();
    clearAnswerWait();
    if (!verifyDevice(device))
        return false;
    beforeRun(device);
    for (short attempt = 0; attempt < attempts; ++attempt) {
        m_packet.clear();
        bool sent;
        if (method == WholeFrame) {
            // A failed write is a failed send too, not only one of 0 bytes.
            sent = device->write(transmitData()) > 0;
            if (!sent)
                setStatus(-8, tr("Communication timed out sending message"));
        } else
            sent = transmit(device);
        doPause();
        // The reply is read even after a failed send, and the attempt counts only when both went
        // well.
        const bool received = receive(device);
        if (sent && received) {
            // The run succeeded: a failure of an earlier attempt is history.
            clearStatus();
            afterRun(device);
            return true;
        }
        // An aborted exchange is not tried again.
        if (Internal::abortRequested())
            return setStatus(-13, tr("Communication aborted"));
    }
    return false;
}

bool BinaryMessage::run(QSharedPointer<IChannel> channel, short attempts)
{
    if (!channel)
        return setStatus(-1, tr("Communication channel is not available"));
    // The channel carries out the exchange and is handed this message itself, so the message must
    // stay alive during the call.
    return channel->executeMessage(this, attempts);
}

void BinaryMessage::beforeRun(QIODevice *) { }

void BinaryMessage::afterRun(QIODevice *) { }

} // namespace Meter
