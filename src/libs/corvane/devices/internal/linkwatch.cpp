#include "linkwatch.h"

#include <meter/ichannel.h>

#include <QThreadPool>
#include <QTimer>

#include <chrono>

namespace Application {
namespace Internal {

namespace {
// How often the meters' answers are read: a meter not answering is told
// within a second of its channel knowing it.
constexpr int LookInterval = 1000;
} // namespace

LinkWatch::LinkWatch(OpenMeters openMeters, QObject *parent)
    : QObject(parent)
    , m_openMeters(std::move(openMeters))
    , m_lookTimer(new QTimer(this))
    , m_checkTimer(new QTimer(this))
    , m_checks(std::make_shared<Checks>())
{
    m_lookTimer->setInterval(LookInterval);
    m_checkTimer->setInterval(m_checkPeriod);
    connect(m_lookTimer, &QTimer::timeout, this, &LinkWatch::look);
    connect(m_checkTimer, &QTimer::timeout, this, &LinkWatch::checkLinks);
}

LinkWatch::~LinkWatch()
{
    // A check of a silent meter would wait out its read waits: cut short,
    // it is no answer, and the meter stays as it is.
    std::unique_lock<std::mutex> lock(m_checks->lock);
    while (m_checks->underWay > 0) {
        for (Meter::MeterPtr const &meter : qAsConst(m_checking))
            if (Meter::IChannel::ChannelPtr const channel = meter->channel())
                channel->abort();
        m_checks->ended.wait_for(lock, std::chrono::milliseconds(50));
    }
}

void LinkWatch::setCheckPeriod(int ms)
{
    m_checkPeriod = qMax(ms, 1);
    m_checkTimer->setInterval(m_checkPeriod);
}

void LinkWatch::setWatching(bool watching)
{
    if (watching == m_lookTimer->isActive())
        return;
    if (watching) {
        m_lookTimer->start();
        m_checkTimer->start();
    } else {
        m_lookTimer->stop();
        m_checkTimer->stop();
        m_readings.clear();
    }
}

Meter::ReplyWatch::Reading LinkWatch::reading(Meter::IMeter const *meter) const
{
    return m_readings.value(meter);
}

void LinkWatch::look()
{
    QHash<Meter::IMeter const *, Meter::ReplyWatch::Reading> readings;
    Meter::MeterList changed;
    for (Meter::MeterPtr const &meter : m_openMeters()) {
        if (!meter)
            continue;
        Meter::IChannel::ChannelPtr const channel = meter->channel();
        Meter::ReplyWatch::Reading const now
            = channel ? channel->replyWatch().reading() : Meter::ReplyWatch::Reading();
        readings.insert(meter.data(), now);
        if (now != m_readings.value(meter.data()))
            changed.append(meter);
    }
    // Kept before it is told, so that a receiver reads the new state.
    m_readings.swap(readings);
    for (Meter::MeterPtr const &meter : qAsConst(changed))
        emit readingChanged(meter);
}

void LinkWatch::checkLinks()
{
    for (Meter::MeterPtr const &meter : m_openMeters()) {
        if (!meter || !meter->isOpen() || meter->isBusy() || m_checking.contains(meter))
            continue;
        m_checking.append(meter);
        std::shared_ptr<Checks> const checks = m_checks;
        {
            std::lock_guard<std::mutex> lock(checks->lock);
            ++checks->underWay;
        }
        Meter::IMeter *const checked = meter.data();
        QThreadPool::globalInstance()->start([this, checked, checks] {
            checked->checkLink();
            std::lock_guard<std::mutex> lock(checks->lock);
            // Told while the watch waits on this lock, if it is going: then
            // the call never comes.
            QMetaObject::invokeMethod(
                this,
                [this, checked] {
                    for (int i = 0; i < m_checking.size(); ++i)
                        if (m_checking.at(i).data() == checked) {
                            m_checking.removeAt(i);
                            break;
                        }
                },
                Qt::QueuedConnection);
            --checks->underWay;
            checks->ended.notify_all();
        });
    }
}

} // namespace Internal
} // namespace Application
