#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace MeterTest {

// What the peer does with one request: the bytes it answers with and how.
struct PeerAction
{
    QByteArray bytes; // sent back; empty means silence
    int delayMs = 0; // before the first byte
    int chunkSize = 0; // 0: all bytes in one write; else pieces of this size
    int chunkGapMs = 0; // between two pieces
    bool dropAfter = false; // close the connection after the bytes

    // A proper reply: handshake, payload, signature (the handshake alone for
    // an empty payload).
    static PeerAction reply(const QByteArray &payload);
    static PeerAction raw(const QByteArray &bytes);
    static PeerAction silent();
    static PeerAction late(const QByteArray &payload, int delayMs);
    static PeerAction inPieces(const QByteArray &payload, int chunkSize, int gapMs);
    // Sends the first `keep` bytes of the proper reply, then hangs up.
    static PeerAction dropMidReply(const QByteArray &payload, int keep);
    static PeerAction wrongHandshake(const QByteArray &payload, char handshake = 0x15);
    static PeerAction wrongSignature(const QByteArray &payload);
    // The payload cut or padded by `delta` bytes, with a signature over what
    // is sent.
    static PeerAction wrongLength(const QByteArray &payload, int delta);
    static PeerAction garbage(int count, quint32 seed = 1);
};

// A meter on the far side of a TCP connection or a pseudo-terminal. It runs
// on a thread of its own, gathers the bytes it receives and cuts them into
// requests with its handler (by default: the script of expected requests),
// and answers each with the handler's action. Requests of one connection are
// answered one after the other, like a meter does.
class MeterPeer : public QObject
{
    Q_OBJECT

public:
    // Given the bytes received and not yet taken, returns how many of them
    // form the next request (0 while it is incomplete) and fills in what to
    // do. Called on the peer's thread.
    using Handler = std::function<int(const QByteArray &pending, PeerAction *action)>;

    // Answers one binary command: its code, its payload and whether its
    // signature was right.
    using CommandAnswer
        = std::function<PeerAction(short code, const QByteArray &payload, bool signatureOk)>;
    // Payload length of a command code, or -1 for a code the meter does not
    // know (its first byte is then dropped unanswered).
    using PayloadLength = std::function<int(short code)>;

    // A handler that cuts the binary request frames (one- or two-byte codes,
    // payload, signature) and answers each command: the base of a simulated
    // meter that serves a command set.
    static Handler binaryHandler(const PayloadLength &payloadLength, const CommandAnswer &answer);

    explicit MeterPeer(QObject *parent = nullptr);
    ~MeterPeer() override;

    // TCP on `address`; port 0 picks a free port.
    bool listenTcp(const QHostAddress &address = QHostAddress(QHostAddress::LocalHost),
                   quint16 port = 0);
    quint16 port() const;
    // A pseudo-terminal pair in raw mode; the far end is ptyPath().
    bool openPty();
    QString ptyPath() const;

    // The scripted handler: answers the expected requests in order. A request
    // that differs from the script is counted as a mismatch and answered all
    // the same; bytes beyond the script are taken and not answered.
    void expect(const QByteArray &request, const PeerAction &action);
    void expectCommand(short code, const QByteArray &payload, const PeerAction &action);
    // Replaces the script with a hook (null restores the script).
    void setHandler(const Handler &handler);

    // Bytes nobody asked for, sent at once on every connection.
    void send(const QByteArray &bytes);
    // Hangs up every connection (on a pseudo-terminal: closes its master).
    void dropConnections();
    // Takes no new connection from now on, as after the meter's program
    // ended; the connections open stay until they are dropped.
    void stopListening();
    // Leaves new connections in the system's queue (false) until it is
    // full, as a meter that is slow to take them; true takes them again.
    void setAccepting(bool accepting);
    // Returns once the peer's thread has done what it was busy with: the
    // last answer written out, the buffers of the exchange let go. A caller
    // that has had its last answer may otherwise run on while the peer
    // still frees what that exchange took.
    void settle();

    // The requests received, oldest first: the newest RequestWindow of them,
    // and no more than RequestWindowBytes, so that a peer left running keeps
    // what a test inspects without growing. requestCount() counts them all.
    static constexpr int RequestWindow = 1024;
    static constexpr int RequestWindowBytes = 1 << 20;
    QList<QByteArray> requests() const;
    // Forgets the requests kept (requestCount() still counts them).
    void clearRequests();
    qint64 requestCount() const;
    int mismatches() const;
    int pendingExpectations() const;
    int connections() const; // accepted since the start
    int openConnections() const; // still connected now
    qint64 bytesReceived() const;
    qint64 bytesSent() const; // handed to the link, after any delay

    static QByteArray commandFrame(short code, const QByteArray &payload = QByteArray());
    static QByteArray replyFrame(const QByteArray &payload);
    static char signature(const QByteArray &bytes);

private:
    // Runs `job` on the peer's thread and waits until it has run.
    void inEngine(std::function<void()> job);

    class Engine;
    struct State;
    std::shared_ptr<State> m_state;
    class QThread *m_thread;
    Engine *m_engine;
};

} // namespace MeterTest

Q_DECLARE_METATYPE(MeterTest::PeerAction)
