#pragma once

#include <corvane/activities/activity.h>
#include <corvane/activities/activitystatus.h>
#include <utils/widgets/toolbarwidget.h>

#include <QColor>
#include <QPointer>
#include <QTreeView>

class QLabel;
class QTimeLine;

namespace Utils {
class ElidedTextFrame;
}

namespace Application {
class ActivityManager;
class IApplication;
} // namespace Application

namespace Sondrel {

// The full activity log with its "Clear" command; the program that shows it
// names the folder of its icons (":/pexaro/images/").
class ActivityLogWidget : public Utils::ToolBarWidget
{
    Q_OBJECT

public:
    ActivityLogWidget(Application::IApplication *application, QString const &iconFolder,
                      QWidget *parent);
};

// The "ACTIVITY" strip: the latest status of the running activity with its
// time. A warning or error flashes the strip three times and stays until
// cleared; anything else clears itself when its activity ends. The Clear
// action's red cross stands beside a running activity or a warning, never
// beside a report of success made outside any activity (a calibration's
// Finish), where it would read as a mark of failure.
class ActivityNotifierWidget : public Utils::ToolBarWidget
{
    Q_OBJECT

public:
    // The status, warning and clear icons are taken from `iconFolder`.
    ActivityNotifierWidget(Application::IApplication *application, QString const &iconFolder,
                           QWidget *parent);
    ~ActivityNotifierWidget() override;

    static bool IsOutOfDesktop(QWidget &widget);

    // For the look of the strip.
    QColor flashColor() const;
    bool isFlashing() const;
    int flashLoops() const;

public slots:
    void clearActivity();

private slots:
    void abortActivity();
    void showActivityList();
    void activityStatus(Application::ActivityStatus status);
    void activityStateChanged(Application::Activity::ActivityState state);
    void flash(int count);
    void flash();
    void updateBackground();

protected:
    void paintEvent(QPaintEvent *event) override;
    // The log shown in the pop-up; each program shows its own.
    virtual QWidget *createActivityLog(QWidget *parent);
    Application::IApplication *application() const { return m_application; }

private:
    void connectActivities();
    void createFlash();
    Application::IApplication *m_application;
    QString m_iconFolder;
    QPointer<Application::ActivityManager> m_activityManager;
    bool m_warning = false;
    // Between an activity's start and its end.
    bool m_running = false;
    QIcon m_normalIcon;
    QIcon m_warningIcon;
    QColor m_flashColor = Qt::transparent;
    QAction *m_clearAction;
    QPointer<QAction> m_logCommand;
    QLabel *m_time;
    Utils::ElidedTextFrame *m_message;
    QTimeLine *m_timeLine;
};

} // namespace Sondrel
