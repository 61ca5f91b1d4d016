#pragma once

#include <QIODevice>

namespace Meter {
namespace Internal {

// A connected stream socket's or an open terminal line's descriptor (both
// non-blocking) read and written directly, for one exchange made on the
// caller's thread while the owner of the socket or port sleeps: no
// notifier, event or copy of the owner's state takes part. Reads take what
// the system holds in one call; writes block until every byte is handed
// over. Waits are cut into short slices so that an abort of the calling
// thread's exchange ends them. Once the peer has ended the connection or
// hung up the line (or it failed) the device delivers nothing more and says
// so.
class DescriptorDevice : public QIODevice
{
    Q_OBJECT

public:
    // A socket's end shows as a read of nothing; a terminal line in raw mode
    // reads nothing whenever nothing has come, and its hang-up is an error.
    enum class Kind { Socket, Terminal };

    explicit DescriptorDevice(qintptr descriptor, Kind kind = Kind::Socket,
                              QObject *parent = nullptr);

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
    // for `events`, in abort slices; the events that came (a hang-up or an
    // error among them), none when the wait ended without.
    short waitFor(short events, int msecs) const;

    qintptr const m_descriptor;
    Kind const m_kind;
    mutable QByteArray m_buffer;
    mutable int m_taken = 0; // bytes of the buffer already read
    mutable bool m_ended = false;
};

} // namespace Internal
} // namespace Meter
