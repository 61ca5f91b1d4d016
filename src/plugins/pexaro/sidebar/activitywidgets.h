#pragma once

#include <sondrel/widgets/activitynotifierwidget.h>

namespace Pexaro {

// The full activity log of the sidebar, with the workspace's icons.
class ActivityWidget : public Sondrel::ActivityLogWidget
{
    Q_OBJECT

public:
    explicit ActivityWidget(Application::IApplication *application, QWidget *parent = nullptr)
        : Sondrel::ActivityLogWidget(application, QStringLiteral(":/pexaro/images/"), parent)
    { }
};

// The sidebar's "ACTIVITY" strip; its pop-up shows the log above.
class ActivityNotifierWidget : public Sondrel::ActivityNotifierWidget
{
    Q_OBJECT

public:
    explicit ActivityNotifierWidget(Application::IApplication *application,
                                    QWidget *parent = nullptr)
        : Sondrel::ActivityNotifierWidget(application, QStringLiteral(":/pexaro/images/"), parent)
    { }

protected:
    QWidget *createActivityLog(QWidget *parent) override
    {
        return new ActivityWidget(application(), parent);
    }
};

} // namespace Pexaro
