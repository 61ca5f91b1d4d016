#pragma once

#include <meter/messagestatus.h>

#include <QByteArray>
#include <QObject>
#include <QSharedPointer>

QT_BEGIN_NAMESPACE
class QDeadlineTimer;
class QIODevice;
QT_END_NAMESPACE

namespace Meter {

class IChannel;

// One exchange with a meter: the bytes to send, the reply buffer and the
// timing of both. A message is run either on a channel (which hands it to its
// worker thread) or directly on an open device.
class IMessage : public QObject
{
    Q_OBJECT

public:
    enum CommunicationMethod {
        Piecewise = 0, // header, payload and signature written separately
        WholeFrame = 1 // the complete frame in one write
    };
    Q_ENUM(CommunicationMethod)

    IMessage();
    ~IMessage() override;

    virtual QByteArray writeBuffer() const;
    virtual QByteArray readBuffer() const;
    virtual QByteArray identifier() const;
    virtual int readWait() const;
    virtual void setReadWait(int ms);
    virtual int writeWait() const;
    virtual void setWriteWait(int ms);
    virtual int pause() const;
    virtual void setPause(int ms);
    virtual int punchDelay() const;
    virtual void setPunchDelay(int ms);
    virtual bool run(QIODevice *device, short attempts, CommunicationMethod method);
    virtual bool run(QSharedPointer<Meter::IChannel> channel, short attempts);
    virtual void clear();
    virtual QByteArray transmitData() const;

public slots:
    virtual bool receiveData(const QByteArray &bytes);

public:
    virtual void beforeRun(QIODevice *device);
    virtual void afterRun(QIODevice *device);

    // How long the last run's reply took to begin, the longest of its
    // attempts (one that got none counts its whole wait), in milliseconds;
    // below 0 when the run measured none (it was cut short, or the message
    // does not measure it).
    qint64 answerWait() const { return m_answerWait; }

    MessageStatus status() const;
    bool setStatus(qint64 code, const QString &text);
    void clearStatus();
    bool verifyDevice(QIODevice *device);
    void doPause();
    static void wait(unsigned long ms);
    void sleep(unsigned long ms);

    qint64 pun(QIODevice *device, char c);
    qint64 pun(QIODevice *device, const char *data, qint64 n, bool slow);
    qint64 pun(QIODevice *device, const QByteArray &bytes, bool slow);
    qint64 punSlow(QIODevice *device, const QByteArray &bytes, int delay);
    QByteArray rdr(QIODevice *device, qint64 count);
    qint64 rdr(QIODevice *device, char *dest, qint64 count);

    // How many bytes the message's reads took in since it was made: none
    // after a failed run means the other side said nothing at all.
    qint64 bytesHeard() const { return m_heard; }

protected:
    // A read that also ends at `deadline`, whatever the bytes that trickle in.
    QByteArray rdr(QIODevice *device, qint64 count, QDeadlineTimer const &deadline);
    // How long a whole reply of `bytes` may take: the read wait for the
    // meter to start answering, as long again for the rest and 1 ms per byte
    // (a slow serial line). The read wait alone restarts with every byte, so
    // without this a peer that trickles its reply holds the command forever.
    static qint64 replyBudget(int readWait, qint64 bytes);
    // A run starts: nothing measured yet.
    void clearAnswerWait() { m_answerWait = -1; }
    // One attempt's wait for the beginning of its reply.
    void noteAnswerWait(qint64 ms) { m_answerWait = qMax(m_answerWait, ms); }

    QByteArray m_writeBuffer;
    QByteArray m_readBuffer;

private:
    int m_readWait = 1000;
    int m_writeWait = 500;
    int m_pause = 0;
    int m_punchDelay = 0;
    qint64 m_heard = 0;
    qint64 m_answerWait = -1;
    MessageStatus m_status;
};

} // namespace Meter
