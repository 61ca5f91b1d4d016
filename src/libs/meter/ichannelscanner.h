#pragma once

#include <meter/ichannel.h>

#include <QList>
#include <QObject>
#include <QStringList>

namespace Meter {

// Discovers meters that one kind of channel can reach and offers them as
// ready-made channels.
class IChannelScanner : public QObject
{
    Q_OBJECT

public:
    explicit IChannelScanner(QObject *parent = nullptr);
    ~IChannelScanner() override;

    virtual QList<Meter::IChannel::ChannelPtr> availableChannels() = 0;
    virtual bool isRunning() const = 0;
    virtual QStringList groups() const = 0;

public slots:
    virtual void start(const QString &group) = 0;

public:
    virtual void stop() = 0;

signals:
    // Emitted from a pool thread: receivers in other threads get it queued.
    void channelFound(const Meter::IChannel::ChannelPtr &channel);
    void stateChanged();
};

} // namespace Meter

#define IChannelScanner_iid "tesmira.meter.IChannelScanner/1.0"
Q_DECLARE_INTERFACE(Meter::IChannelScanner, IChannelScanner_iid)
