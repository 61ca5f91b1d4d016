#pragma once

#include <meter/imessage.h>

namespace Meter {

// A text command sent character by character (or in one write on a network
// link), with a reply read either as a number of bytes or of lines.
class AsciiMessage : public IMessage
{
    Q_OBJECT

public:
    enum ReadMode { Bytes = 0, Lines = 1 };

    AsciiMessage();
    AsciiMessage(QByteArray text, int readWait, int pause);
    ~AsciiMessage() override;

    bool run(QIODevice *device, short attempts, CommunicationMethod method) override;
    bool run(QSharedPointer<Meter::IChannel> channel, short attempts) override;
    void clear() override;
    QByteArray transmitData() const override;
    bool receiveData(const QByteArray &bytes) override;
    void beforeRun(QIODevice *device) override;
    void afterRun(QIODevice *device) override;

    virtual int readMode() const;
    virtual void setReadMode(int mode);
    virtual void setAsciiWrite(QByteArray text);
    virtual void setAsciiWrite(void *data, qint64 length);
    virtual int readCount() const;
    virtual void setReadCount(int count);
    virtual bool runOnce(QIODevice *device, CommunicationMethod method);

private:
    bool readLines(QIODevice *device);

    int m_readMode = Bytes;
    int m_readCount = 0;
    QByteArray m_accumulator;
};

} // namespace Meter
