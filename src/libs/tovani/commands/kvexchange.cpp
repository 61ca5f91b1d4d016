#include "kvexchange.h"

#include "internal/commandwords.h"
#include "kvcommandcodes.h"

#include <tovani/records/kvidentification.h>

#include <colorimeter/icolorimeter.h>
#include <meter/binarymessage.h>
#include <meter/busyhelper.h>
#include <meter/messagestatus.h>

#include <QDateTime>

namespace Tovani {

KVExchange::KVExchange(Colorimeter::IColorimeter *meter)
    : m_meter(meter)
{
    if (!meter)
        return;
    m_channel = meter->channel();
    // At once, on the thread that sets the channel, whichever thread this
    // part lives in.
    connect(meter, &Meter::IMeter::channelChanged, this, &KVExchange::setChannel,
            Qt::DirectConnection);
}

KVExchange::~KVExchange() = default;

void KVExchange::setChannel(Meter::IChannel::ChannelPtr channel)
{
    m_channel = channel;
}

bool KVExchange::report(Meter::MeterStatus::Type type, qint64 code, QString const &text)
{
    return m_meter ? m_meter->setStatus(type, code, text, QDateTime::currentDateTime())
                   : !(type == Meter::MeterStatus::Error || type == Meter::MeterStatus::Failure);
}

bool KVExchange::refuseWhenBusy(Meter::BusyHelper const &guard)
{
    if (!guard.isPreviouslyBusy())
        return false;
    report(Meter::MeterStatus::Error, -1, tr("Meter is busy"));
    return true;
}

QString KVExchange::lastExchangeFailure() const
{
    QString const said = m_meter ? m_meter->lastStatus().toString() : QString();
    return said.isEmpty() ? QStringLiteral("the meter did not answer") : said;
}

KVExchange::Hold::Hold(KVExchange &exchange)
    : m_exchange(exchange)
{
    // One exchange at a time: a second one on the channel is refused ("in
    // use"), so an exchange of another thread (a setup put back, a link
    // check, another thread's transfer) is waited for; it ends within its
    // own waits.
    std::thread::id const me = std::this_thread::get_id();
    std::unique_lock<std::mutex> lock(exchange.m_exchangeLock);
    exchange.m_checkEnded.wait(lock, [&exchange, me] {
        return (!exchange.m_checking || exchange.m_checkingThread == me)
            && (exchange.m_exchanges == 0 || exchange.m_exchangeThread == me);
    });
    ++exchange.m_exchanges;
    exchange.m_exchangeThread = me;
}

KVExchange::Hold::~Hold()
{
    {
        std::lock_guard<std::mutex> lock(m_exchange.m_exchangeLock);
        --m_exchange.m_exchanges;
    }
    m_exchange.m_checkEnded.notify_all();
}

bool KVExchange::executeMessage(Meter::IMessage &message, short attempts)
{
    bool done;
    {
        Hold const hold(*this);
        // Without a channel the exchange fails, and says so like any other.
        if (m_dropped.load())
            done = message.setStatus(-13, Meter::IMessage::tr("Communication aborted"));
        else
            done = m_channel ? message.run(m_channel, attempts)
                             : message.setStatus(
                                 -1, Meter::IMessage::tr("Communication channel is not available"));
    }
    if (!done && message.status().isError() && m_meter)
        m_meter->setStatus(Meter::MeterStatus::Error, message.status().code(),
                           message.status().toString(), message.status().timeStamp());
    // A channel that closed itself has lost the meter: the meter is closed
    // too, so that nobody takes it for open and measuring.
    if (!done && m_channel && !m_channel->isOpen())
        loseLink();
    return done;
}

namespace {

// A binary command with the driver's conventions; `transmit` holds the
// payload while the message runs.
void prepare(Meter::BinaryMessage &message, QByteArray &transmit, short code, int replyLength,
             int readWait, int pause)
{
    message.setCommand(code);
    message.setBinaryBuffers(transmit.isEmpty() ? nullptr : transmit.data(), transmit.size(),
                             nullptr, replyLength);
    message.setReadWait(readWait);
    message.setPause(pause);
}

} // namespace

bool KVExchange::command(short code, QByteArray const &payload, int replyLength, int readWait,
                         QByteArray *reply, int pause, short attempts)
{
    QByteArray transmit = payload;
    Meter::BinaryMessage message;
    prepare(message, transmit, code, replyLength, readWait, pause);
    Meter::BusyHelper guard(m_meter);
    bool const done = executeMessage(message, attempts);
    if (done && reply)
        *reply = message.readBuffer().left(replyLength);
    return done;
}

bool KVExchange::unreportedCommand(short code, QByteArray const &payload, int replyLength,
                                   int readWait, QByteArray *reply)
{
    if (!m_channel)
        return false;
    QByteArray transmit = payload;
    Meter::BinaryMessage message;
    prepare(message, transmit, code, replyLength, readWait, 10);
    Meter::BusyHelper guard(m_meter);
    // In its turn, as every exchange: one of another thread under way would
    // have the channel refuse this one at once, as in use.
    Hold const hold(*this);
    // A meter let go gets nothing more.
    if (m_dropped.load())
        return false;
    bool const done = message.run(m_channel, 3);
    if (done && reply)
        *reply = message.readBuffer().left(replyLength);
    return done;
}

bool KVExchange::statusWordCommand(short code, int readWait, short *status)
{
    QByteArray reply;
    if (!command(code, QByteArray(), 2, readWait, &reply))
        return false;
    *status = Internal::replyWord(reply);
    return true;
}

void KVExchange::startLink()
{
    m_linkLost.store(false);
    m_dropped.store(false);
}

void KVExchange::setClosing(bool closing)
{
    m_closing.store(closing);
    if (closing)
        m_linkLost.store(false);
}

bool KVExchange::dropLink()
{
    m_dropped.store(true);
    {
        // The exchange under way (another thread's, a link check) is cut
        // short, and so is each one that began before it saw the flag; the
        // abort ends a wait at once, so this is no wait on the meter.
        std::thread::id const me = std::this_thread::get_id();
        std::unique_lock<std::mutex> lock(m_exchangeLock);
        // (This thread's own exchange, should it let go from within one,
        // ends when it returns.)
        auto const othersUnderWay = [this, me] {
            return (m_exchanges > 0 && m_exchangeThread != me)
                || (m_checking && m_checkingThread != me);
        };
        do {
            lock.unlock();
            if (m_channel)
                m_channel->abort();
            lock.lock();
        } while (othersUnderWay()
                 && !m_checkEnded.wait_for(lock, std::chrono::milliseconds(5),
                                           [&othersUnderWay] { return !othersUnderWay(); }));
    }
    // A close() under way goes on without its exchanges and tells itself.
    if (m_closing.load() || !m_open.exchange(false))
        return false;
    if (m_channel && m_channel->isOpen())
        m_channel->close();
    m_linkLost.store(false);
    return true;
}

void KVExchange::loseLink()
{
    if (m_closing.load() || !m_open.exchange(false))
        return;
    // A meter that stopped answering may answer late on the same connection:
    // a new opening starts on a new one.
    if (m_channel && m_channel->isOpen())
        m_channel->close();
    m_linkLost.store(true);
    emit linkLost();
}

KVExchange::LinkAnswer KVExchange::checkLink()
{
    {
        std::lock_guard<std::mutex> lock(m_exchangeLock);
        if (m_exchanges > 0 || m_checking)
            return LinkAnswer::NotAsked;
        m_checking = true;
        m_checkingThread = std::this_thread::get_id();
    }
    Meter::BinaryMessage message(KVCommandCode::ReadMeasurementStatus, nullptr, 0, nullptr,
                                 KVStatus::ImageSize, 3000, 10);
    // A meter let go meanwhile is not asked: no news of a lost link.
    bool const dropped = m_dropped.load();
    if (dropped)
        message.setStatus(-13, Meter::IMessage::tr("Communication aborted"));
    bool const answered = m_channel && !dropped && message.run(m_channel, 3);
    {
        std::lock_guard<std::mutex> lock(m_exchangeLock);
        m_checking = false;
    }
    m_checkEnded.notify_all();
    if (answered)
        return LinkAnswer::Answered;
    // The channel is held by another meter that shares it, or the check was
    // cut short (the program ends): not asked now.
    qint64 const code = message.status().code();
    if (m_channel && m_channel->isOpen() && (code == -5 || code == -13))
        return LinkAnswer::NotAsked;
    if (message.status().isError())
        report(Meter::MeterStatus::Error, message.status().code(), message.status().toString());
    loseLink();
    return LinkAnswer::Unanswered;
}

bool KVExchange::answersNow()
{
    QByteArray status;
    return command(KVCommandCode::ReadMeasurementStatus, QByteArray(), KVStatus::ImageSize, 3000,
                   &status, 10, 1);
}

} // namespace Tovani
