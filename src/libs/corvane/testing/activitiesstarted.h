#pragma once

// What a program's activity manager starts from a moment on, the activity
// running then left aside: every activity it starts (a new one, or one
// started once more), and every one it refuses because another runs. What
// a click refused while a job waited would have started, had it been taken
// later.

#include <corvane/activities/activitymanager.h>

#include <QObject>
#include <QStringList>

namespace CorvaneTesting {

class ActivitiesStarted
{
public:
    explicit ActivitiesStarted(Application::ActivityManager *manager)
    {
        QObject::connect(manager, &Application::ActivityManager::stateChanged, &m_context,
                         [this, manager](Application::Activity::ActivityState state) {
                             if (state != Application::Activity::Started)
                                 return;
                             Application::Activity *const running = manager->runningActivity();
                             m_lines << QStringLiteral("started: %1")
                                            .arg(running ? running->toString() : QString());
                         });
        QObject::connect(manager, &Application::ActivityManager::status, &m_context,
                         [this](Application::ActivityStatus const &status) {
                             // The manager's words for an activity it did
                             // not start because another runs.
                             if (status.type() == Application::ActivityStatus::Warning
                                 && status.description().contains(QLatin1String("was not started")))
                                 m_lines << QStringLiteral("refused: %1").arg(status.description());
                         });
    }

    // One line for each activity started or refused since, naming it;
    // empty when there was none.
    QStringList const &lines() const { return m_lines; }

private:
    QStringList m_lines;
    QObject m_context;
};

} // namespace CorvaneTesting
