// Feeds arbitrary byte streams to the reply parsers of the binary and ASCII
// messages: the packet parser, the reading of a reply from a device, and
// whole runs with retries.

#include <meter/asciimessage.h>
#include <meter/binarymessage.h>

#include <QIODevice>

#include <cstddef>
#include <cstdint>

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

    Meter::BinaryMessage parser(0x1D, nullptr, 0, nullptr, replyLength, 1, 0);
    for (int offset = 0; offset < stream.size(); offset += chunk) {
        if (parser.receiveData(stream.mid(offset, chunk)))
            break;
    }
    (void)parser.readBuffer();

    Meter::BinaryMessage message(0x0A40, nullptr, 2, nullptr, replyLength, 1, 0);
    {
        StreamDevice device(stream);
        message.run(&device, 2, Meter::IMessage::WholeFrame);
    }
    {
        StreamDevice device(stream);
        message.receivePacket(&device);
    }
    {
        StreamDevice device(stream);
        message.run(&device, 1, Meter::IMessage::Piecewise);
    }

    Meter::AsciiMessage ascii(QByteArray("ABC"), 1, 0);
    ascii.setPunchDelay(0);
    ascii.setReadMode(data[2] & 1);
    ascii.setReadCount(data[2] % 5);
    {
        StreamDevice device(stream);
        ascii.run(&device, 1, Meter::IMessage::Piecewise);
    }
    ascii.receiveData(stream);
    return 0;
}
