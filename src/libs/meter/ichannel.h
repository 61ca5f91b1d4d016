#pragma once

#include <meter/linkloss.h>
#include <meter/replywatch.h>

#include <QMetaType>
#include <QObject>
#include <QSharedPointer>
#include <QString>

#include <functional>

QT_BEGIN_NAMESPACE
class QIODevice;
QT_END_NAMESPACE

namespace Meter {

class IMessage;

enum ChannelCommunicationType {
    SerialFast = 0, // serial port at 115200 baud
    Network = 1, // TCP
    Serial = 2 // serial port at 38400 baud
};

// The link to one meter. Every command goes through executeMessage(), which
// runs the message on the channel's worker thread while the caller waits.
class IChannel : public QObject
{
    Q_OBJECT

public:
    typedef QSharedPointer<IChannel> ChannelPtr;

    explicit IChannel(QObject *parent = nullptr);
    ~IChannel() override;

    virtual QString channelName() const;
    virtual QString description() const;
    virtual QString manufacturer() const;
    virtual QString identifier() const;
    virtual ChannelCommunicationType type() const = 0;
    virtual bool supportsAutoConnect() const = 0;
    virtual bool executeMessage(Meter::IMessage *message, short attempts) = 0;
    virtual bool open();
    virtual bool isOpen() const;
    virtual bool isValid() const;
    virtual void abort();
    virtual QString lastError() const;
    virtual bool requiresInitialization() = 0;

    // Asked over a connection the channel has made again by itself (the
    // meter had hung up), before any command goes over it: whether the
    // meter the channel was opened to answers there (no loss), and if not,
    // why (silent, or a stranger). A channel whose check tells a loss
    // closes, with that reason, rather than send another meter what was
    // meant for the first. Null asks nothing.
    using ReconnectCheck = std::function<LinkLoss(QIODevice *device)>;
    // A channel that never connects again by itself asks nothing.
    virtual void setReconnectCheck(ReconnectCheck check);
    // Why the channel lost its meter, as far as it knows: kept from the
    // loss until the channel is opened again; none while the meter answers.
    virtual LinkLoss linkLoss() const;

    // How the meter answers the exchanges of this channel, as the channel
    // measured them (a channel that measures nothing says it answers).
    ReplyWatch const &replyWatch() const { return m_replyWatch; }

protected:
    // Measures one exchange, for the channels' executeMessage().
    bool watchedExchange(Meter::IMessage *message, std::function<bool()> const &run);

public slots:
    virtual void close();

private:
    ReplyWatch m_replyWatch;
};

} // namespace Meter

Q_DECLARE_METATYPE(Meter::IChannel::ChannelPtr)
