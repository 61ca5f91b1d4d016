/*
 * Plays the device side of a serial or TCP exchange for tests, on a thread of its own. Bytes
 * arriving on a link are gathered, cut into requests by a handler or the script, and turned into
 * queued actions that are written back one at a time. MeterPeer's calls either read State under
 * its lock or pass a job to Engine through inEngine(), which waits for it to finish. Sockets,
 * notifiers and links are touched on the peer's thread alone, while State is shared by both sides.
 * The script or handler should be in place before the other side sends.
 */
#include "meterpeer.h"

#include <QAbstractEventDispatcher>
#include <QList>
#include <QPointer>
#include <QSocketNotifier>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <cerrno>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace MeterTest {

// ---------------------------------------------------------------- actions

char MeterPeer::signature(const QByteArray &bytes)
{
    // The negated sum modulo 256, so that the bytes and their signature add up to zero: 20 05 sums
    // to 25 (hex) and gives DB. No bytes give 0.
    quint8 sum = 0;
    for (char c : bytes)
        sum = static_cast<quint8>(sum + static_cast<quint8>(c));
    return static_cast<char>(static_cast<quint8>(-sum));
}

QByteArray MeterPeer::commandFrame(short code, const QByteArray &payload)
{
    // Only code byte 0x40 is followed by a second one: 0x0240 goes out as 40 02 and, without a
    // payload, is signed BE. For other codes the high byte is not sent. The signature covers the
    // code as well as the payload.
    QByteArray frame;
    const auto low = static_cast<quint8>(static_cast<quint16>(code) & 0xFF);
    frame.append(static_cast<char>(low));
    if (low == 0x40)
        frame.append(static_cast<char>(static_cast<quint16>(code) >> 8));
    frame.append(payload);
    frame.append(signature(frame));
    return frame;
}

QByteArray MeterPeer::replyFrame(const QByteArray &payload)
{
    // Unlike in a command, the first byte is left out of the signature: payload 01 02 becomes 06
    // 01 02 FD.
    QByteArray frame(1, 0x06);
    if (!payload.isEmpty()) {
        frame.append(payload);
        frame.append(signature(payload));
    }
    return frame;
}

PeerAction PeerAction::reply(const QByteArray &payload)
{
    return raw(MeterPeer::replyFrame(payload));
}

PeerAction PeerAction::raw(const QByteArray &bytes)
{
    PeerAction action;
    action.bytes = bytes;
    return action;
}

PeerAction PeerAction::silent()
{
    // The request is still taken and its empty action still queued, so later requests keep their
    // place in the order.
    return PeerAction();
}

PeerAction PeerAction::late(const QByteArray &payload, int delayMs)
{
    PeerAction action = reply(payload);
    action.delayMs = delayMs;
    return action;
}

PeerAction PeerAction::inPieces(const QByteArray &payload, int chunkSize, int gapMs)
{
    // A 5-byte payload makes a 7-byte frame; with chunkSize 3 it leaves as 3, 3 and 1 bytes with
    // two gaps between them.
    PeerAction action = reply(payload);
    action.chunkSize = chunkSize;
    action.chunkGapMs = gapMs;
    return action;
}

PeerAction PeerAction::dropMidReply(const QByteArray &payload, int keep)
{
    // The handshake counts towards keep, so 1 sends just that byte. With 0 the connection closes
    // without an answer.
    PeerAction action = raw(MeterPeer::replyFrame(payload).left(keep));
    action.dropAfter = true;
    return action;
}

PeerAction PeerAction::wrongHandshake(const QByteArray &payload, char handshake)
{
    PeerAction action = reply(payload);
    // Index 0 exists even for an empty payload, because a reply frame starts with the handshake.
    // The signature stays right, so the handshake is the one thing wrong.
    action.bytes[0] = handshake;
    return action;
}

PeerAction PeerAction::wrongSignature(const QByteArray &payload)
{
    // Adding one to the last byte makes it differ from the right signature whatever that was; FF
    // wraps to 00.
    PeerAction action = reply(payload);
    if (payload.isEmpty())
        action.bytes.append(char(0x5A)); // nothing to sign: a stray byte instead
    else
        action.bytes[action.bytes.size() - 1] = static_cast<char>(action.bytes.back() + 1);
    return action;
}

PeerAction PeerAction::wrongLength(const QByteArray &payload, int delta)
{
    // The cut stops at an empty body: a delta of -10 on 4 bytes leaves the handshake alone. A
    // delta of 0 gives the ordinary reply.
    QByteArray body = payload;
    if (delta < 0)
        body.chop(qMin(-delta, body.size()));
    else
        body.append(QByteArray(delta, char(0x33)));
    return reply(body);
}

PeerAction PeerAction::garbage(int count, quint32 seed)
{
    QByteArray bytes(count, '\0');
    // A xorshift generator, so the same count and seed give the same bytes and a failing run can
    // be repeated. Its state must not be 0, which it would never leave, hence the 1. Seed 1 steps
    // to 0x42021, making the first byte 0x21.
    quint32 x = seed ? seed : 1;
    for (int i = 0; i < count; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        bytes[i] = static_cast<char>(x & 0xFF);
    }
    return raw(bytes);
}

MeterPeer::Handler MeterPeer::binaryHandler(const PayloadLength &payloadLength,
                                            const CommandAnswer &answer)
{
    // Both functions are captured by value, so the handler may outlive the arguments it was made
    // from. Returning 0 leaves the bytes pending until more arrive. The empty case does occur:
    // received() asks once more after the last request has been taken.
    return [payloadLength, answer](const QByteArray &pending, PeerAction *action) -> int {
        if (pending.isEmpty())
            return 0;
        const auto low = static_cast<quint8>(pending.at(0));
        int header = 1;
        quint16 code = low;
        // This byte does not settle the command by itself, so the length cannot be looked up
        // before the second byte is there. 40 02 reads as 0x0240, matching commandFrame().
        if (low == 0x40) {
            if (pending.size() < 2)
                return 0;
            header = 2;
            code = static_cast<quint16>(low | (static_cast<quint8>(pending.at(1)) << 8));
        }
        const int length = payloadLength(static_cast<short>(code));
        if (length < 0) {
            *action = PeerAction::silent();
            // Taking a single byte lets the next call try the following one as a code, so the
            // stream can fall back into step after noise.
            return 1;
        }
        // The last 1 is the signature: a one-byte code with 4 payload bytes needs 6, and with 5
        // pending the handler waits. Bytes beyond the total stay for the next call.
        const int total = header + length + 1;
        if (pending.size() < total)
            return 0;
        const QByteArray payload = pending.mid(header, length);
        // Signed is everything before the last byte, code included. A wrong signature does not
        // stop the request from being taken; the answer function decides what follows.
        const bool signatureOk = signature(pending.left(total - 1)) == pending.at(total - 1);
        *action = answer(static_cast<short>(code), payload, signatureOk);
        return total;
    };
}

// ---------------------------------------------------------------- state

struct MeterPeer::State
{
    // Guards the fields that both the peer's thread and the callers use. It is not recursive, so
    // it must be free whenever a handler or a job runs, as these may call the accessors that take
    // it.
    mutable std::mutex lock;
    QList<QPair<QByteArray, PeerAction>> script;
    Handler handler;
    // Held while the handler runs: a handler taken away (its owner going)
    // is no longer running once setHandler() returns.
    std::recursive_mutex calling;
    QList<QByteArray> requests; // the newest ones, see RequestWindow
    qint64 requestBytes = 0; // held in requests
    qint64 requestCount = 0; // received since the start
    int mismatches = 0;
    int connections = 0;
    // Since the start: a peer serving a fuzz target for an hour sends and
    // receives gigabytes.
    qint64 bytesReceived = 0;
    qint64 bytesSent = 0;
    int openConnections = 0;
    quint16 port = 0;
    QString ptyPath;

    // A job for the peer's thread, handed over under the lock (so that even
    // a checker that cannot see Qt's own locks sees the hand-over).
    std::function<void()> job;
    bool jobDone = false;
    std::condition_variable jobFinished;
    // Times the peer's thread has gone to sleep with nothing left to do,
    // and that count as the last job ended (see settle()).
    quint64 idleRounds = 0;
    quint64 idleRoundsAtJob = 0;

    // Cuts one request off the front of pending and returns its length, or 0 to wait for more. An
    // action filled in together with 0 is thrown away by received().
    int decide(const QByteArray &pending, PeerAction *action)
    {
        std::unique_lock<std::recursive_mutex> call(calling);
        Handler hook;
        {
            std::lock_guard<std::mutex> guard(lock);
            // A copy is called, so the hook can run without the lock and may even be replaced
            // while it runs.
            hook = handler;
        }
        int taken;
        if (hook) {
            // A handler's count is held to what is there: 9 returned for 5 pending bytes counts as
            // 5, and a negative result as 0.
            taken = qBound(0, hook(pending, action), pending.size());
        } else {
            std::lock_guard<std::mutex> guard(lock);
            if (script.isEmpty()) {
                taken = pending.size();
                *action = PeerAction::silent();
            } else {
                // A reference into the script's first entry: length and content must be used
                // before takeFirst() removes it.
                const QByteArray &expected = script.first().first;
                // Waits for as many bytes as the script expects, even if those already here
                // differ. A request that stays shorter is therefore neither answered nor counted
                // as a mismatch.
                if (pending.size() < expected.size())
                    return 0;
                taken = expected.size();
                if (pending.left(taken) != expected)
                    ++mismatches;
                *action = script.takeFirst().second;
            }
        }
        // The lock taken in the script branch has been released by now; taking it twice would hang
        // the thread.
        if (taken > 0) {
            std::lock_guard<std::mutex> guard(lock);
            keep(pending.left(taken));
        }
        return taken;
    }

    // The lock is held.
    void keep(const QByteArray &request)
    {
        requests.append(request);
        requestBytes += request.size();
        ++requestCount;
        // Drops the oldest until both limits hold, but keeps the newest request however large it
        // is. Two requests of 600,000 bytes exceed the 1,048,576 allowed, so the first one goes.
        while (requests.size() > MeterPeer::RequestWindow
               || (requestBytes > MeterPeer::RequestWindowBytes && requests.size() > 1)) {
            requestBytes -= requests.first().size();
            requests.removeFirst();
        }
    }
};

// ---------------------------------------------------------------- links

namespace {

// One connection of the peer: a TCP socket or the master of a pty.
class Link
{
public:
    virtual ~Link() = default;
    virtual void write(const QByteArray &bytes) = 0;
    virtual void drop() = 0;
    bool alive = true;
    // Set from the moment an action is started until its last piece is written, delays included.
    // Meanwhile further actions wait in the queue.
    bool answering = false;
    QByteArray pending;
    QList<PeerAction> actions;
    PeerAction current; // being answered
    int offset = 0; // bytes of it already sent
};

class TcpLink : public Link
{
public:
    explicit TcpLink(QTcpSocket *socket)
        : socket(socket)
    { }
    void write(const QByteArray &bytes) override
    {
        if (alive && socket)
            socket->write(bytes);
    }
    // Hangs up after the bytes already written have gone out.
    void drop() override
    {
        alive = false;
        if (socket) {
            // Flushing pushes out what the system takes now; disconnectFromHost() then closes once
            // the rest is written. It may emit disconnected before it returns, which changes the
            // engine's list of links.
            socket->flush();
            socket->disconnectFromHost();
        }
    }
    // The socket deletes itself after disconnecting and may be gone before the link, so the
    // pointer has to turn null by itself.
    QPointer<QTcpSocket> socket;
};

// Owns both descriptors and both notifiers. Keeping the slave open as well means that the master
// stays readable without errors while nobody has the far end open.
class PtyLink : public Link
{
public:
    PtyLink(int master, int slave, QObject *context)
        : master(master)
        , slave(slave)
        , readable(new QSocketNotifier(master, QSocketNotifier::Read, context))
        , writable(new QSocketNotifier(master, QSocketNotifier::Write, context))
    {
        // A terminal is writable nearly all the time, so an enabled notifier would fire without
        // pause. It is switched on only while bytes are left over.
        writable->setEnabled(false);
        // The lambda holds a bare pointer to the link. This works because drop(), which the
        // destructor calls too, deletes the notifier and with it the connection.
        QObject::connect(writable, &QSocketNotifier::activated, context, [this] { flush(); });
    }
    ~PtyLink() override { drop(); }
    void write(const QByteArray &bytes) override
    {
        if (!alive)
            return;
        outgoing.append(bytes);
        flush();
    }
    void flush()
    {
        while (alive && !outgoing.isEmpty()) {
            const ssize_t n = ::write(master, outgoing.constData(), size_t(outgoing.size()));
            if (n > 0) {
                // The system may take only part of the bytes; the rest stays at the front for the
                // next round.
                outgoing.remove(0, int(n));
            } else if (n < 0 && errno == EINTR) {
                continue;
            } else {
                break; // the far end's input is full: wait until it reads
            }
        }
        writable->setEnabled(alive && !outgoing.isEmpty());
    }
    void drop() override
    {
        // The destructor calls this again after an explicit drop. Closing twice could hit a
        // descriptor number that has since been given to something else.
        if (!alive)
            return;
        alive = false;
        readable->setEnabled(false);
        writable->setEnabled(false);
        delete readable;
        delete writable;
        readable = writable = nullptr;
        ::close(master);
        ::close(slave);
    }
    int master;
    int slave;
    QSocketNotifier *readable;
    QSocketNotifier *writable;
    QByteArray outgoing;
};

} // namespace

// ---------------------------------------------------------------- engine

class MeterPeer::Engine : public QObject
{
    Q_OBJECT

public:
    explicit Engine(std::shared_ptr<State> state)
        : m_state(std::move(state))
    { }

    // Runs on the peer's thread, since ~MeterPeer() deletes the engine through a job; sockets and
    // notifiers must be destroyed where they live.
    ~Engine() override { shutDown(); }

    Q_INVOKABLE void runJob()
    {
        const std::shared_ptr<State> state = m_state; // the job may delete this engine
        std::function<void()> job;
        {
            std::lock_guard<std::mutex> guard(state->lock);
            // The job is moved out under the lock but run without it, so that it can take the lock
            // itself, as listenTcp() and openPty() do.
            job.swap(state->job);
        }
        if (job)
            job();
        std::lock_guard<std::mutex> guard(state->lock);
        state->jobDone = true;
        // Noted together with jobDone, so settle() can tell a sleep that follows the job from an
        // earlier one.
        state->idleRoundsAtJob = state->idleRounds;
        state->jobFinished.notify_all();
    }

    bool listenTcp(const QHostAddress &address, quint16 port)
    {
        m_server = new QTcpServer(this);
        if (!m_server->listen(address, port))
            return false;
        {
            std::lock_guard<std::mutex> guard(m_state->lock);
            // Read back from the server, because a requested port of 0 is replaced by the one the
            // system picked.
            m_state->port = m_server->serverPort();
        }
        connect(m_server, &QTcpServer::newConnection, this, [this] {
            // One signal may stand for several waiting connections, so the queue is emptied each
            // time.
            while (QTcpSocket *socket = m_server->nextPendingConnection()) {
                socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
                auto link = std::make_shared<TcpLink>(socket);
                m_links.append(link);
                {
                    std::lock_guard<std::mutex> guard(m_state->lock);
                    ++m_state->connections;
                    ++m_state->openConnections;
                }
                // The lambdas hold the link weakly. A strong reference would keep it alive as long
                // as its socket, and answers would go on after it had been removed from the list.
                std::weak_ptr<Link> weak = link;
                connect(socket, &QTcpSocket::readyRead, this, [this, weak, socket] {
                    if (auto l = weak.lock())
                        received(l, socket->readAll());
                });
                // The socket outlives its link until its last bytes are out.
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
                // Kept apart from the link's clean-up below: after a dropping action the link is
                // already gone when the socket disconnects, yet the count must still go down.
                connect(socket, &QTcpSocket::disconnected, this, [this] {
                    std::lock_guard<std::mutex> guard(m_state->lock);
                    --m_state->openConnections;
                });
                connect(socket, &QTcpSocket::disconnected, this, [this, weak] {
                    if (auto l = weak.lock()) {
                        l->alive = false;
                        m_links.removeAll(l);
                    }
                });
            }
        });
        return true;
    }

    bool openPty()
    {
        int master = -1;
        int slave = -1;
        char name[256] = {};
        termios raw {};
        // Raw mode turns off echo, line editing and character translation, so that binary bytes
        // pass unchanged in both directions.
        cfmakeraw(&raw);
        cfsetispeed(&raw, B115200);
        cfsetospeed(&raw, B115200);
        if (::openpty(&master, &slave, name, &raw, nullptr) != 0)
            return false;
        ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
        ::fcntl(master, F_SETFD, FD_CLOEXEC);
        ::fcntl(slave, F_SETFD, FD_CLOEXEC);
        auto link = std::make_shared<PtyLink>(master, slave, this);
        m_links.append(link);
        {
            std::lock_guard<std::mutex> guard(m_state->lock);
            m_state->ptyPath = QString::fromLocal8Bit(name);
            // openConnections is left alone here: it follows TCP sockets only.
            ++m_state->connections;
        }
        std::weak_ptr<Link> weak = link;
        connect(link->readable, &QSocketNotifier::activated, this, [this, weak, master] {
            auto l = weak.lock();
            if (!l || !l->alive)
                return;
            char buffer[4096];
            // The master is non-blocking, so reading goes on until nothing is left and the read
            // fails, which ends the loop.
            for (;;) {
                const ssize_t n = ::read(master, buffer, sizeof buffer);
                if (n > 0) {
                    received(l, QByteArray(buffer, int(n)));
                    // An answer may have dropped the link and closed the master; reading on would
                    // use a closed descriptor.
                    if (!l->alive)
                        return;
                } else if (n < 0 && errno == EINTR) {
                    continue;
                } else {
                    return;
                }
            }
        });
        return true;
    }

    void sendAll(const QByteArray &bytes)
    {
        for (const auto &link : qAsConst(m_links))
            link->write(bytes);
    }

    void dropAll()
    {
        // Iterates over a copy, because dropping a TCP link can remove it from m_links during the
        // loop.
        const auto links = m_links;
        for (const auto &link : links)
            link->drop();
    }

    // The accepted sockets are the server's children: it is closed, not
    // deleted, so that they stay.
    void stopListening()
    {
        if (m_server)
            m_server->close();
    }

    void setAccepting(bool accepting)
    {
        if (!m_server)
            return;
        if (accepting)
            m_server->resumeAccepting();
        else
            m_server->pauseAccepting();
    }

    void shutDown()
    {
        // The listening socket first, as when the meter's program ends: no
        // new connection is taken between the two.
        delete m_server;
        // The accepted sockets were deleted with the server. TcpLink notices through its QPointer,
        // so dropAll() does not reach for them.
        m_server = nullptr;
        dropAll();
        m_links.clear();
    }

private:
    void received(const std::shared_ptr<Link> &link, const QByteArray &bytes)
    {
        {
            std::lock_guard<std::mutex> guard(m_state->lock);
            m_state->bytesReceived += bytes.size();
        }
        link->pending.append(bytes);
        // One read may hold several requests or a part of one. With requests of 5 bytes, 12 bytes
        // give two actions and leave 2 pending.
        for (;;) {
            PeerAction action;
            const int taken = m_state->decide(link->pending, &action);
            if (taken <= 0)
                break;
            link->pending.remove(0, taken);
            link->actions.append(action);
        }
        answerNext(link);
    }

    // Starts the next queued action unless one is under way. Called both when bytes arrive and
    // when an answer is finished, so the queue moves on from either side.
    void answerNext(const std::shared_ptr<Link> &link)
    {
        if (!link->alive || link->answering || link->actions.isEmpty())
            return;
        link->answering = true;
        link->current = link->actions.takeFirst();
        link->offset = 0;
        if (link->current.delayMs > 0)
            later(link, link->current.delayMs);
        else
            sendPiece(link);
    }

    void later(const std::shared_ptr<Link> &link, int ms)
    {
        // If the connection goes away during the wait, the timer finds no link and the rest of the
        // answer is dropped.
        std::weak_ptr<Link> weak = link;
        // Precise: from two seconds on, Qt's default timer may fire up to a
        // twentieth early, and a reply held 3 s went out after 2.87 s.
        QTimer::singleShot(ms, Qt::PreciseTimer, this, [this, weak] {
            if (auto l = weak.lock())
                sendPiece(l);
        });
    }

    void sendPiece(const std::shared_ptr<Link> &link)
    {
        if (!link->alive)
            return;
        const PeerAction &action = link->current;
        // With 7 bytes and pieces of 3, the offsets are 0, 3 and 6; mid() shortens the last piece
        // to 1 byte and offset 9 ends the answer. Silence passes through here as an empty piece.
        const int size = action.chunkSize > 0 ? action.chunkSize : action.bytes.size();
        const QByteArray piece = action.bytes.mid(link->offset, size);
        link->write(piece);
        {
            std::lock_guard<std::mutex> guard(m_state->lock);
            m_state->bytesSent += piece.size();
        }
        link->offset += size;
        if (link->offset < action.bytes.size()) {
            later(link, action.chunkGapMs);
            return;
        }
        // Actions still queued behind this one are never answered: the link is dead and answering
        // stays set.
        if (action.dropAfter) {
            link->drop();
            m_links.removeAll(link);
            return;
        }
        link->answering = false;
        answerNext(link);
    }

    std::shared_ptr<State> m_state;
    QTcpServer *m_server = nullptr;
    QList<std::shared_ptr<Link>> m_links;
};

// ---------------------------------------------------------------- facade

MeterPeer::MeterPeer(QObject *parent)
    : QObject(parent)
    , m_state(std::make_shared<State>())
    , m_thread(new QThread)
    , m_engine(new Engine(m_state))
{
    m_thread->setObjectName(QStringLiteral("MeterPeer"));
    // The engine has no parent, as Qt refuses to move an object that has one. Its server and
    // notifiers are created later by jobs, and so belong to the peer's thread from the start.
    m_engine->moveToThread(m_thread);
    m_thread->start();
    Engine *engine = m_engine;
    const std::shared_ptr<State> state = m_state;
    // instance() returns the dispatcher of the calling thread, so the connection has to be made
    // from a job. The direct connection counts each sleep on the spot, without posting an event
    // that would wake the thread again.
    inEngine([engine, state] {
        QObject::connect(
            QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, engine,
            [state] {
                std::lock_guard<std::mutex> guard(state->lock);
                ++state->idleRounds;
                state->jobFinished.notify_all();
            },
            Qt::DirectConnection);
    });
}

MeterPeer::~MeterPeer()
{
    Engine *engine = m_engine;
    // The engine goes first, while its thread still handles events; after quit() no job would run
    // and the wait would not end.
    inEngine([engine] { delete engine; });
    m_thread->quit();
    m_thread->wait();
    delete m_thread;
}

// There is room for one job at a time, so calls must not overlap. A call from the peer's own
// thread, say from a handler, would wait for itself.
void MeterPeer::inEngine(std::function<void()> job)
{
    std::unique_lock<std::mutex> lock(m_state->lock);
    m_state->job = std::move(job);
    m_state->jobDone = false;
    QMetaObject::invokeMethod(m_engine, "runJob", Qt::QueuedConnection);
    // Waiting releases the lock, which lets runJob() fetch the job. The condition is checked each
    // time because the thread's going to sleep signals the same variable.
    m_state->jobFinished.wait(lock, [this] { return m_state->jobDone; });
}

bool MeterPeer::listenTcp(const QHostAddress &address, quint16 port)
{
    bool ok = false;
    Engine *engine = m_engine;
    // Capturing locals by reference works because inEngine() returns only after the job has run.
    inEngine([&] { ok = engine->listenTcp(address, port); });
    return ok;
}

quint16 MeterPeer::port() const
{
    std::lock_guard<std::mutex> guard(m_state->lock);
    return m_state->port;
}

bool MeterPeer::openPty()
{
    bool ok = false;
    Engine *engine = m_engine;
    inEngine([&] { ok = engine->openPty(); });
    return ok;
}

QString MeterPeer::ptyPath() const
{
    std::lock_guard<std::mutex> guard(m_state->lock);
    return m_state->ptyPath;
}

// Set expectations before the request is sent: bytes that meet an empty script are taken at once
// and not matched later.
void MeterPeer::expect(const QByteArray &request, const PeerAction &action)
{
    std::lock_guard<std::mutex> guard(m_state->lock);
    m_state->script.append(qMakePair(request, action));
}

void MeterPeer::expectCommand(short code, const QByteArray &payload, const PeerAction &action)
{
    expect(commandFrame(code, payload), action);
}

void MeterPeer::setHandler(const Handler &handler)
{
    {
        std::lock_guard<std::mutex> guard(m_state->lock);
        m_state->handler = handler;
    }
    // Waits for a running handler with the other lock already released. decide() takes calling
    // first and lock second, so holding lock here would block both threads. The mutex is
    // recursive, so a handler may call this itself.
    std::lock_guard<std::recursive_mutex> waited(m_state->calling);
}

// These bytes bypass the action queue: they can land between two pieces of an answer, and
// bytesSent() does not count them.
void MeterPeer::send(const QByteArray &bytes)
{
    Engine *engine = m_engine;
    inEngine([engine, bytes] { engine->sendAll(bytes); });
}

// A listening server stays open, so the other side can connect again right away.
void MeterPeer::dropConnections()
{
    Engine *engine = m_engine;
    inEngine([engine] { engine->dropAll(); });
}

void MeterPeer::stopListening()
{
    Engine *engine = m_engine;
    inEngine([engine] { engine->stopListening(); });
}

void MeterPeer::setAccepting(bool accepting)
{
    Engine *engine = m_engine;
    inEngine([engine, accepting] { engine->setAccepting(accepting); });
}

void MeterPeer::settle()
{
    // A job queued behind what the thread is handling runs once that is
    // done; the thread is idle once it goes to sleep after the job, its
    // event (and whatever it still held) deleted.
    inEngine([] {});
    // If the job ended at round 7, this returns at round 8. A delayed answer does not keep the
    // thread awake, so one may still be due afterwards.
    std::unique_lock<std::mutex> lock(m_state->lock);
    m_state->jobFinished.wait(lock,
                              [this] { return m_state->idleRounds > m_state->idleRoundsAtJob; });
}

QList<QByteArray> MeterPeer::requests() const
{
    std::lock_guard<std::mutex> guard(m_state->lock);
    return m_state->requests;
}

void MeterPeer::clearRequests()
{
    std::lock_guard<std::mutex> guard(m_state->lock);
    m_state->requests.clear();
    // Has to go to zero with the list; otherwise keep() would count bytes no longer held and
    // discard requests too early.
    m_state->requestBytes = 0;
}

qint64 MeterPeer::requestCount() const
{
    std::lock_guard<std::mutex> guard(m_state->lock);
    return m_state->requestCount;
}

int MeterPeer::mismatches() const
{
    std::lock_guard<std::mutex> guard(m_state->lock);
    return m_state->mismatches;
}

// A handler leaves the script untouched, so this number does not fall while one is set.
int MeterPeer::pendingExpectations() const
{
    std::lock_guard<std::mutex> guard(m_state->lock);
    return m_state->script.size();
}

int MeterPeer::connections() const
{
    std::lock_guard<std::mutex> guard(m_state->lock);
    return m_state->connections;
}

int MeterPeer::openConnections() const
{
    std::lock_guard<std::mutex> guard(m_state->lock);
    return m_state->openConnections;
}

qint64 MeterPeer::bytesSent() const
{
    std::lock_guard<std::mutex> guard(m_state->lock);
    return m_state->bytesSent;
}

// Counted on arrival, so bytes of a request that is still incomplete are included.
qint64 MeterPeer::bytesReceived() const
{
    std::lock_guard<std::mutex> guard(m_state->lock);
    return m_state->bytesReceived;
}

} // namespace MeterTest

#include "meterpeer.moc"
