#pragma once

#include <QObject>
#include <QString>

namespace Application {

// How a capture is shaped, apart from the meters it takes: whether it takes
// every open meter at once (linked meters), whether it repeats on a timer,
// the pause between its captures and their number, and why a setting typed
// into the capture settings form is refused. The meter registry owns one;
// nothing of it is stored between runs.
class CaptureSettings : public QObject
{
    Q_OBJECT

public:
    explicit CaptureSettings(QObject *parent = nullptr);

    // Whether a capture takes every open meter (on in a new object).
    bool linkMeters() const { return m_linkMeters; }
    // Whether a capture repeats on the timer (off in a new object).
    bool isTimerEnabled() const { return m_timerEnabled; }
    // Why a capture setting typed into the form is refused (the form says
    // so beside its box); empty while every one is taken. While the timer
    // is on and there is one, no capture starts: it would run with the
    // setting the user typed over.
    QString timerSettingsRefusal() const { return m_timerRefusal; }
    // Whether a capture may start as the timer's settings stand.
    bool timerSettingsTaken() const { return !m_timerEnabled || m_timerRefusal.isEmpty(); }
    // The number of timed captures, -1 for continuously.
    int repeat() const { return m_repeat; }
    // The pause between timed captures in seconds, 0 for none.
    double delay() const { return m_delay; }
    static double minimumDelay() { return 0.1; }
    static double maximumDelay() { return 3600.0; }

public slots:
    void setLinkMeters(bool const &link);
    void setTimerEnabled(bool const &enable);
    void setTimerSettingsRefusal(QString const &refusal);
    void setRepeat(int repeat);
    void setDelay(double delay);

signals:
    void linkMetersChanged();
    // The timer switched, or the refusal of its settings changed.
    void timerChanged();

private:
    bool m_linkMeters = true;
    bool m_timerEnabled = false;
    QString m_timerRefusal;
    int m_repeat = -1;
    double m_delay = 0.0;
};

} // namespace Application
