// Feeds arbitrary byte streams to the reply parsers of the binary and ASCII
// messages: the packet parser, the reading of a reply from a device, and
// whole runs with retries. Each outcome is compared with the wire format
// worked out here from the stream: a binary reply is the handshake 0x06,
// the expected payload and the two's complement of the payload's 8-bit sum
// (the handshake alone when no payload is expected), a retry reads on from
// where the failed attempt stopped, and a failed run leaves an error status.
// An ASCII run in line mode succeeds when the stream holds as many line
// feeds as lines are asked for and keeps the reply up to the last of them;
// in byte mode it keeps the first bytes asked for.

#include <meter/asciimessage.h>
#include <meter/binarymessage.h>

#include <QIODevice>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace FuzzMessageReply {

// A device that delivers a fixed stream and takes every write; waiting for
// more data fails at once, like a link that has fallen silent.
class StreamDevice : public QIODevice
{
public:
    explicit StreamDevice(const QByteArray &bytes)
        : m_bytes(bytes)
    {
        open(QIODevice::ReadWrite | QIODevice::Unbuffered);
    }
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return m_bytes.size() - m_position; }
    bool canReadLine() const override { return m_bytes.indexOf('\n', m_position) >= 0; }
    bool waitForReadyRead(int) override { return false; }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        const qint64 n = qMin<qint64>(maxSize, m_bytes.size() - m_position);
        memcpy(data, m_bytes.constData() + m_position, size_t(n));
        m_position += int(n);
        return n;
    }
    qint64 writeData(const char *, qint64 maxSize) override { return maxSize; }

private:
    QByteArray m_bytes;
    int m_position = 0;
};

void check(bool condition)
{
    if (!condition)
        std::abort();
}

char signatureOf(const QByteArray &payload)
{
    unsigned sum = 0;
    for (char c : payload)
        sum += quint8(c);
    return char((256 - sum % 256) % 256);
}

// What a binary reply of `length` payload bytes read from `stream` at
// `position` gives: success and the payload read; `position` moves past
// what the reading takes.
struct Reply
{
    bool ok = false;
    QByteArray payload;
};

Reply readReply(const QByteArray &stream, int &position, int length)
{
    Reply reply;
    if (position >= stream.size())
        return reply;
    const bool handshake = stream.at(position++) == char(0x06);
    if (!handshake)
        return reply;
    if (length == 0) {
        reply.ok = true;
        return reply;
    }
    reply.payload = stream.mid(position, length);
    position += reply.payload.size();
    if (reply.payload.size() < length || position >= stream.size())
        return reply;
    reply.ok = stream.at(position++) == signatureOf(reply.payload);
    return reply;
}

// A run of `attempts` attempts on the stream: the last attempt's reply.
Reply runReply(const QByteArray &stream, int attempts, int length)
{
    int position = 0;
    Reply reply;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        reply = readReply(stream, position, length);
        if (reply.ok)
            break;
    }
    return reply;
}

void checkRun(const Meter::BinaryMessage &message, bool ran, const Reply &expected, int length)
{
    check(ran == expected.ok);
    check(ran ? message.status().code() == 0 : message.status().isError());
    if (ran)
        check(message.readBuffer() == expected.payload);
    check(message.readBuffer().size() == length);
}

// The read wait of every message: the stream device answers a wait at once,
// so a long one costs nothing, and a run's whole time limit (a multiple of
// it) is never reached on a loaded machine.
constexpr int ReadWait = 1000;

} // namespace FuzzMessageReply

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace FuzzMessageReply;
    if (size < 3)
        return 0;
    // First bytes choose the expected reply length, the chunking and the
    // ASCII read settings; the rest is the stream from the meter.
    const int replyLength = (data[0] | (data[1] << 8)) % 6000;
    const int chunk = 1 + data[2] % 64;
    const QByteArray stream(reinterpret_cast<const char *>(data) + 3, int(size - 3));
    const int expectedCount = replyLength == 0 ? 1 : replyLength + 2;

    // The packet parser answers once the expected count has arrived: the
    // handshake and the signature decide, the payload is taken either way.
    Meter::BinaryMessage parser(0x1D, nullptr, 0, nullptr, replyLength, ReadWait, 0);
    check(parser.expectedCount() == expectedCount);
    for (int offset = 0; offset < stream.size(); offset += chunk) {
        const bool complete = parser.receiveData(stream.mid(offset, chunk));
        if (qMin(offset + chunk, int(stream.size())) < expectedCount) {
            check(!complete);
            continue;
        }
        int position = 0;
        const Reply expected = readReply(stream, position, replyLength);
        check(complete == expected.ok);
        check(parser.readBuffer() == stream.mid(1, replyLength));
        break;
    }

    Meter::BinaryMessage message(0x0A40, nullptr, 2, nullptr, replyLength, ReadWait, 0);
    {
        StreamDevice device(stream);
        const bool ran = message.run(&device, 2, Meter::IMessage::WholeFrame);
        checkRun(message, ran, runReply(stream, 2, replyLength), replyLength);
    }
    {
        StreamDevice device(stream);
        const bool received = message.receivePacket(&device);
        int position = 0;
        const Reply expected
            = stream.size() >= expectedCount ? readReply(stream, position, replyLength) : Reply();
        check(received == expected.ok);
        if (!received)
            check(message.status().isError());
    }
    {
        StreamDevice device(stream);
        const bool ran = message.run(&device, 1, Meter::IMessage::Piecewise);
        checkRun(message, ran, runReply(stream, 1, replyLength), replyLength);
    }

    const int readMode = data[2] & 1;
    const int readCount = data[2] % 5;
    Meter::AsciiMessage ascii(QByteArray("ABC"), ReadWait, 0);
    ascii.setPunchDelay(0);
    ascii.setReadMode(readMode);
    ascii.setReadCount(readCount);
    {
        StreamDevice device(stream);
        const bool ran = ascii.run(&device, 1, Meter::IMessage::Piecewise);
        if (readMode == 1) {
            int end = 0;
            int lines = 0;
            while (lines < readCount && (end = stream.indexOf('\n', end) + 1) > 0)
                ++lines;
            check(ran == (lines == readCount));
            if (ran)
                check(ascii.readBuffer() == stream.left(readCount == 0 ? 0 : end));
        } else {
            check(ran);
            check(ascii.readBuffer() == stream.left(readCount));
        }
    }
    const bool enough
        = readMode == 1 ? stream.count('\r') >= readCount : stream.size() >= readCount;
    check(ascii.receiveData(stream) == enough);
    return 0;
}
