#pragma once

#include <corvane/devices/containsmeter.h>

#include <QWidget>

namespace Application {

// Base of every meter setup page. The page shows the setup of the held
// meter, passes each edit to the meter object, reports through
// setupChanged() whether the edited values differ from those read from the
// meter, and writes them into the instrument on apply(). A page that talks
// to its meter off the window's thread says so through waitingChanged();
// an apply() that stores the setup so has ended with applyEnded().
class MeterSetupWidget : public QWidget, public ContainsMeter
{
    Q_OBJECT

public:
    explicit MeterSetupWidget(QWidget *parent = nullptr);
    ~MeterSetupWidget() override;

    bool hasSetupChanged() const;
    // Stores the flag; emits setupChanged() only when it changes.
    void setSetupChanged(bool changed);

    // Whether the page waits for its meter (reads or stores its setup).
    bool isWaiting() const { return m_waiting; }
    // Whether the last apply() still stores the setup; applyEnded() follows.
    bool isApplying() const { return m_applying; }

public slots:
    virtual bool apply() = 0;
    virtual bool reset() = 0;

signals:
    void setupChanged(bool changed);
    void waitingChanged(bool waiting);
    // The setup an apply() stored off the window's thread was stored, or not.
    void applyEnded(bool stored);

protected:
    // Emits waitingChanged() when the flag changes.
    void setWaiting(bool waiting);
    // An apply() started storing the setup, or that ended (applyEnded()).
    void setApplying(bool applying);
    void endApplying(bool stored);

private:
    bool m_setupChanged = false;
    bool m_waiting = false;
    bool m_applying = false;
};

} // namespace Application
