#pragma once

#include <sondrel/widgets/activitynotifierwidget.h>

namespace Calibrator {

// The whole activity log, in the pop-up of the ACTIVITY bar.
class ActivityWidget : public Sondrel::ActivityLogWidget
{
    Q_OBJECT

public:
    explicit ActivityWidget(Application::IApplication *application, QWidget *parent = nullptr)
        : Sondrel::ActivityLogWidget(application, QStringLiteral(":/calibrator/images/"), parent)
    { }
};

// The calibration sidebar's ACTIVITY bar: the latest status with its time;
// warnings and errors flash the bar and mark the host's activity-log command.
class ActivityNotifierWidget : public Sondrel::ActivityNotifierWidget
{
    Q_OBJECT

public:
    explicit ActivityNotifierWidget(Application::IApplication *application,
                                    QWidget *parent = nullptr)
        : Sondrel::ActivityNotifierWidget(application, QStringLiteral(":/calibrator/images/"),
                                          parent)
    { }

protected:
    QWidget *createActivityLog(QWidget *parent) override
    {
        return new ActivityWidget(application(), parent);
    }
};

} // namespace Calibrator
