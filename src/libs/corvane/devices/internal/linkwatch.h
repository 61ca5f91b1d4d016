#pragma once

#include <meter/imeter.h>
#include <meter/replywatch.h>

#include <QHash>
#include <QObject>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

class QTimer;

namespace Application {
namespace Internal {

// Watches the open meters of a meter manager from the window's thread.
// Once a second it reads how each meter answers, as its channel measured
// (slow, or not answering the exchange under way), and reports a meter
// whose state changed. Every link-check period it asks each open meter
// that is idle whether it still answers (IMeter::checkLink, on the thread
// pool): a meter killed, replaced by another on its address or silent
// while nobody used it then shows closed, with the reason in its status,
// instead of only when the user's next exchange fails.
class LinkWatch : public QObject
{
    Q_OBJECT

public:
    using OpenMeters = std::function<Meter::MeterList()>;

    explicit LinkWatch(OpenMeters openMeters, QObject *parent = nullptr);
    // Cuts the checks under way short and waits for them.
    ~LinkWatch() override;

    int checkPeriod() const { return m_checkPeriod; }
    void setCheckPeriod(int ms);

    // Starts or ends the watch (no meter open: nothing to watch).
    void setWatching(bool watching);

    // What was read last of the meter (Answering when nothing was).
    Meter::ReplyWatch::Reading reading(Meter::IMeter const *meter) const;

signals:
    void readingChanged(Meter::MeterPtr meter);

private:
    void look();
    void checkLinks();

    // How many checks are under way, shared with their pool tasks.
    struct Checks
    {
        std::mutex lock;
        std::condition_variable ended;
        int underWay = 0;
    };

    OpenMeters m_openMeters;
    QTimer *m_lookTimer;
    QTimer *m_checkTimer;
    int m_checkPeriod = 5000;
    QHash<Meter::IMeter const *, Meter::ReplyWatch::Reading> m_readings;
    // The meters being checked, held here so that a meter let go meanwhile
    // is let go on this thread, once its check has ended.
    Meter::MeterList m_checking;
    std::shared_ptr<Checks> m_checks;
};

} // namespace Internal
} // namespace Application
