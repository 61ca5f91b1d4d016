/*
 * Gives a channel its base behaviour: most queries answer empty or false and the actions do
 * nothing until a concrete channel overrides them. The working part is watchedExchange(), which
 * reports the start and end of an exchange to the watch that replyWatch() exposes.
 */
#include "ichannel.h"

#include "imessage.h"

namespace Meter {

namespace {

// Queued signals (the scanners' channelFound among them) carry channels.
void registerChannelMetaType()
{
    qRegisterMetaType<Meter::IChannel::ChannelPtr>("Meter::IChannel::ChannelPtr");
}

} // namespace

// Runs at static initialization, so the type is registered without a channel having been
// constructed.
Q_CONSTRUCTOR_FUNCTION(registerChannelMetaType)

IChannel::IChannel(QObject *parent)
    : QObject(parent)
{ }

IChannel::~IChannel() = default;

void IChannel::setReconnectCheck(ReconnectCheck) { }

LinkLoss IChannel::linkLoss() const
{
    return LinkLoss();
}

bool IChannel::watchedExchange(IMessage *message, std::function<bool()> const &run)
{
    // Without a message there are no waits to report, so the exchange runs unmeasured.
    if (!message)
        return run();
    m_replyWatch.exchangeStarted(message->readWait());
    bool const done = run();
    // Read after run(), because the run itself sets the answer wait; it is below 0 when nothing
    // was measured.
    m_replyWatch.exchangeEnded(message->answerWait(), message->readWait());
    return done;
}

QString IChannel::channelName() const
{
    return QString();
}

QString IChannel::description() const
{
    return QString();
}

QString IChannel::manufacturer() const
{
    return QString();
}

QString IChannel::identifier() const
{
    return QString();
}

bool IChannel::open()
{
    return false;
}

bool IChannel::isOpen() const
{
    return false;
}

bool IChannel::isValid() const
{
    return false;
}

void IChannel::abort() { }

QString IChannel::lastError() const
{
    return QString();
}

void IChannel::close() { }

} // namespace Meter
