#pragma once

#include <utils/widgets/elidedlabel.h>

#include <QPointer>
#include <QStringList>

namespace Application {
class ActivityManager;
class MeterManager;
} // namespace Application

// What the window waits for, in words beside its Stop command: the running
// activity and the meters it waits on, or a meter busy with an exchange the
// window asked for, each named by model and serial number ("Capturing...
// Waiting for KV-610 12345."). The exchanges themselves run off the
// window's thread; this says why a command is off meanwhile. waitingChanged()
// tells the tool bar to show or hide the text.
class MeterWaitLabel : public Utils::ElidedLabel
{
    Q_OBJECT

public:
    MeterWaitLabel(Application::ActivityManager *activities, Application::MeterManager *meters,
                   QWidget *parent = nullptr);

    bool isWaiting() const { return m_waiting; }

signals:
    void waitingChanged(bool waiting);

private:
    void activityStateChanged(int state);
    void update();

    QPointer<Application::ActivityManager> m_activities;
    QPointer<Application::MeterManager> m_meters;
    // The running activity's line and the meters it was started on.
    QString m_activity;
    QStringList m_activityMeters;
    bool m_waiting = false;
};
