#pragma once

#include <meter/imessage.h>

namespace Meter {

// A binary meter command: a 16-bit command code and a payload go out as one
// frame closed by a signature byte; the reply is a handshake byte, the
// expected payload and its signature.
class BinaryMessage : public IMessage
{
    Q_OBJECT

public:
    BinaryMessage();
    BinaryMessage(short command, void *tx, qint64 txLength, void *rx, qint64 rxLength, int readWait,
                  int pause);
    BinaryMessage(short command, qint64 txLength, qint64 rxLength, int readWait, int pause);
    ~BinaryMessage() override;

    QByteArray identifier() const override;
    bool run(QIODevice *device, short attempts, CommunicationMethod method) override;
    bool run(QSharedPointer<Meter::IChannel> channel, short attempts) override;
    QByteArray transmitData() const override;
    bool receiveData(const QByteArray &bytes) override;
    void beforeRun(QIODevice *device) override;
    void afterRun(QIODevice *device) override;

    virtual short command() const;
    virtual void setCommand(short command);
    virtual void setBinaryBuffers(void *tx, qint64 txLength, void *rx, qint64 rxLength);
    virtual void setBinaryWrite(void *data, qint64 length);
    virtual qint64 binaryWriteSize() const;
    virtual void setBinaryRead(void *data, qint64 length);
    virtual qint64 binaryReadSize() const;

    bool transmit(QIODevice *device);
    bool receive(QIODevice *device);
    bool receivePacket(QIODevice *device);

    // Number of reply bytes that make a complete reply: payload + 2, or 1
    // (the handshake alone) when no payload is expected.
    int expectedCount() const { return m_expectedCount; }
    void setExpectedCount();

    // The signature of a frame part: the two's complement of its 8-bit sum.
    static quint8 signature(const char *data, qint64 length);

private:
    QByteArray header() const;

    short m_command = 0;
    QByteArray m_packet;
    int m_expectedCount = 0;
};

} // namespace Meter
