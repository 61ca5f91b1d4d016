#pragma once

#include <corvane/activities/devicejobs.h>

#include <QList>
#include <QPointer>

class QBoxLayout;
class QLabel;
class QWidget;

namespace Sondrel {
namespace Internal {

// A part of a window that waits for its meter says so: while a job of its
// runs off the window's thread, a line at the top of the part names the
// meter it waits for, and the part's own controls are off (the line says
// why); the rest of the window answers at once. The controls it switched
// off are switched on again before the job's end is shown, which then sets
// them as the answer asks.
class MeterWait : public Application::DeviceJobs
{
    Q_OBJECT

public:
    // The line goes at the top of `line`, by default the part's own layout
    // (a box layout).
    explicit MeterWait(QWidget *part, QBoxLayout *line = nullptr);
    ~MeterWait() override;

    template<typename Work, typename Done>
    void run(Meter::MeterPtr const &meter, Work work, Done done)
    {
        announce(meter);
        DeviceJobs::run(meter, std::move(work), std::move(done));
    }

    // The line that says what the part waits for, hidden while it waits
    // for nothing.
    QLabel *notice() const { return m_notice; }

private:
    void announce(Meter::MeterPtr const &meter);
    void setWaiting(bool waiting);

    QWidget *m_part;
    QPointer<QBoxLayout> m_line;
    QLabel *m_notice = nullptr;
    QString m_text;
    QList<QPointer<QWidget>> m_switchedOff;
    // The control of the part that had the focus when the wait began.
    QPointer<QWidget> m_focus;
};

} // namespace Internal
} // namespace Sondrel
