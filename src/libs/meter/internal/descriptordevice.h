#pragma once

#include <QIODevice>

namespace Meter {
namespace Internal {

// A connected stream socket's descriptor read and written directly, for one
// exchange made on the caller's thread while the socket's owner sleeps: no
// notifier, event or copy of the socket object's state takes part. Reads
// take what the system holds in one call; writes block until every byte is
// handed over. Waits are cut into short slices so that an abort of the
// calling thread's exchange ends them. Once the peer has ended the
// connection (or it failed) the device delivers nothing more and says so.
class DescriptorDevice : public QIODevice
{
    Q_OBJECT

public:
    explicit DescriptorDevice(qintptr descriptor, QObject *parent = nullptr);

    // Drops whatever the peer sent since the last exchange; false when the
    // connection has ended (nothing was written yet: the owner deals with it).
    bool discardStaleInput();
    // The peer ended the connection, or it failed.
    bool hasEnded() const { return m_ended; }

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override;
    bool canReadLine() const override;
    bool waitForReadyRead(int msecs) override;
    bool waitForBytesWritten(int msecs) override;

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(char const *data, qint64 maxSize) override;

private:
    // Takes what the system holds into the buffer without waiting; false
    // when nothing came.
    bool fill() const;
    // Waits up to `msecs` (-1: without end) for the descriptor to be ready
    // for `events`, in abort slices.
    bool waitFor(short events, int msecs) const;

    qintptr const m_descriptor;
    mutable QByteArray m_buffer;
    mutable int m_taken = 0; // bytes of the buffer already read
    mutable bool m_ended = false;
};

} // namespace Internal
} // namespace Meter
