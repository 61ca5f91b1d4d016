/*
 * Shows the latest activity message in a strip, flashes the strip when a report is not good, and
 * opens a pop-up log beside it. The activity manager's two signals arrive through the event loop:
 * state changes set the running and warning flags, while status reports fill the texts and may
 * start the time line whose frames paintEvent() turns into a tint. A warning lasts until the next
 * activity starts, which also gives the log command its normal icon back. The activity manager and
 * the log command may each be missing; the strip then shows less but still works.
 */
#include "activitynotifierwidget.h"

#include <corvane/activities/activitymanager.h>
#include <corvane/activities/activitystatusmodel.h>
#include <corvane/shell/actionmanager.h>
#include <corvane/shell/iapplication.h>
#include <utils/widgets/activitylist.h>
#include <utils/widgets/elidedtextframe.h>
#include <utils/widgets/popupwidget.h>
#include <utils/widgets/toolbarspacer.h>

#include <QAction>
#include <QApplication>
#include <QDesktopWidget>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QTimeLine>
#include <QToolBar>
#include <QVBoxLayout>

namespace Sondrel {

// Without an activity manager the list has no model and Clear does nothing. Clear acts on the
// manager's model, which other views may share, and not on this list alone.
ActivityLogWidget::ActivityLogWidget(Application::IApplication *application,
                                     QString const &iconFolder, QWidget *parent)
    : Utils::ToolBarWidget(parent, tr("ACTIVITY"), 24, false)
{
    auto *list = new Utils::ActivityList(this);
    Application::ActivityManager *activities
        = application ? application->activityManager() : nullptr;
    auto *clear
        = new QAction(QIcon(iconFolder + QStringLiteral("clear_48x48.png")), tr("Clear"), this);
    if (activities) {
        list->setModel(activities->statusModel());
        connect(clear, &QAction::triggered, activities->statusModel(),
                &Application::ActivityStatusModel::clearActivity);
    }
    addWidget(new Utils::ToolBarSpacer(this));
    addAction(clear);
    auto *layout = new QVBoxLayout;
    layout->setObjectName(QStringLiteral("ToolbarWidget Widget Layout"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(list);
    setWidgetLayout(layout);
}

ActivityNotifierWidget::ActivityNotifierWidget(Application::IApplication *application,
                                               QString const &iconFolder, QWidget *parent)
    : Utils::ToolBarWidget(parent, tr("ACTIVITY"), 24, false)
    , m_application(application)
    , m_iconFolder(iconFolder)
    , m_activityManager(application ? application->activityManager() : nullptr)
    , m_normalIcon(iconFolder + QStringLiteral("status_14x14.png"))
    , m_warningIcon(iconFolder + QStringLiteral("warning_14x14.png"))
{
    setFixedHeight(72);
    m_clearAction = new QAction(QIcon(iconFolder + QStringLiteral("activity_stop_14x14.png")),
                                tr("Clear"), this);
    m_clearAction->setToolTip(tr("Clears the currently displayed activity"));
    m_clearAction->setVisible(m_activityManager && m_activityManager->canStop());
    // Looked up once: the command has to be registered before the strip is made, or the strip goes
    // without it.
    if (application && application->actionManager())
        m_logCommand = application->actionManager()->action("Varnelle.View.ActivityLog");

    QFont bold = font();
    bold.setPointSize(11);
    bold.setWeight(75);
    m_time = new QLabel(this);
    m_time->setObjectName(QStringLiteral("activityTime"));
    m_time->setFont(bold);
    // As high as a line of its font: a fixed 12 pixels cut an 11-point time
    // stamp in half, its lower half under the message.
    m_time->setFixedHeight(QFontMetrics(bold).height());
    m_message = new Utils::ElidedTextFrame(this);
    m_message->setObjectName(QStringLiteral("activityMessage"));
    QFont small = font();
    small.setPointSize(11);
    m_message->setFont(small);
    m_message->setText(tr("Ready..."));

    createFlash();

    addAction(m_clearAction);
    addWidget(new Utils::ToolBarSpacer(this));
    if (m_logCommand)
        addAction(m_logCommand);
    setStyleSheet(QStringLiteral(
        "QToolBar { border-top: 1px solid darkgray; border-bottom: 0px solid darkgray} "));
    auto *layout = new QVBoxLayout;
    layout->setSpacing(0);
    layout->setContentsMargins(4, 0, 4, 0);
    layout->addWidget(m_time);
    layout->addWidget(m_message);
    setWidgetLayout(layout);

    connectActivities();
}

// The sine curve rises and falls within each loop of one second, so the frame runs from 0 through
// about 46 to 92 and back. The frame serves as the alpha of the tint, 92 of 255 at its strongest.
// The finished signal asks for one more paint, which finds the time line stopped and leaves the
// strip without a tint.
void ActivityNotifierWidget::createFlash()
{
    m_timeLine = new QTimeLine(1000, this);
    m_timeLine->setDirection(QTimeLine::Forward);
    m_timeLine->setFrameRange(0, 92);
    m_timeLine->setEasingCurve(QEasingCurve::SineCurve);
    connect(m_timeLine, &QTimeLine::valueChanged, this, [this] { update(); });
    connect(m_timeLine, &QTimeLine::finished, this, [this] { update(); });
}

void ActivityNotifierWidget::connectActivities()
{
    connect(m_clearAction, &QAction::triggered, this, &ActivityNotifierWidget::clearActivity);
    if (m_logCommand)
        connect(m_logCommand, &QAction::triggered, this, &ActivityNotifierWidget::showActivityList);
    if (m_activityManager) {
        // Activities report from their own threads; the strip follows on
        // this one.
        connect(m_activityManager.data(), &Application::ActivityManager::stateChanged, this,
                &ActivityNotifierWidget::activityStateChanged, Qt::QueuedConnection);
        connect(m_activityManager.data(), &Application::ActivityManager::status, this,
                &ActivityNotifierWidget::activityStatus, Qt::QueuedConnection);
    }
}

ActivityNotifierWidget::~ActivityNotifierWidget() = default;

QColor ActivityNotifierWidget::flashColor() const
{
    return m_flashColor;
}

bool ActivityNotifierWidget::isFlashing() const
{
    return m_timeLine->state() == QTimeLine::Running;
}

// The count given to the last flash, not the loops still to run: it stays 3 after a flash(3) has
// ended.
int ActivityNotifierWidget::flashLoops() const
{
    return m_timeLine->loopCount();
}

// The type alone picks the colour of the time; whether the strip flashes depends on the status's
// own operator, with red for an error and orange otherwise. The warning is set here but not taken
// back here, so later good reports leave the clear action visible and the warning icon in place.
void ActivityNotifierWidget::activityStatus(Application::ActivityStatus status)
{
    bool const error = status.type() == Application::ActivityStatus::Error;
    QColor const timeColor = error ? QColor(Qt::darkRed) : QColor(Qt::black);
    m_time->setText(QStringLiteral("<font color='%1'>%2</font>")
                        .arg(timeColor.name(), status.timeStamp().toString(Qt::TextDate)));
    m_message->setText(status.description());
    if (!status) {
        m_flashColor = error ? QColor(Qt::red) : QColor(255, 153, 0);
        flash(3);
        m_warning = true;
        if (m_logCommand)
            m_logCommand->setIcon(m_warningIcon);
    }
    m_clearAction->setVisible(m_warning || m_running);
}

// State 0 begins a new round and drops the warning of the last one. States 1 and 2 end it, but
// only 2 empties the strip, and only if no warning came; otherwise the last message stays until
// the user clears it or another replaces it.
void ActivityNotifierWidget::activityStateChanged(Application::Activity::ActivityState state)
{
    if (int(state) == 0) {
        m_warning = false;
        m_running = true;
        if (m_logCommand)
            m_logCommand->setIcon(m_normalIcon);
    } else if (int(state) == 1 || int(state) == 2) {
        m_running = false;
        if (int(state) == 2 && !m_warning)
            clearActivity();
    }
}

// Empties the display only: a running activity, the warning flag and the icon of the log command
// stay as they are.
void ActivityNotifierWidget::clearActivity()
{
    m_time->clear();
    m_message->setText(QString());
    m_clearAction->setVisible(false);
}

void ActivityNotifierWidget::abortActivity()
{
    if (m_activityManager && m_activityManager->canStop())
        m_activityManager->stop();
}

// A running time line ignores start(), so it is stopped first, and a report during a flash begins
// the loops afresh. With 3 loops of 1000 ms a flash takes three seconds.
void ActivityNotifierWidget::flash(int count)
{
    if (m_timeLine->state() == QTimeLine::Running)
        m_timeLine->stop();
    m_timeLine->setLoopCount(count);
    if (m_timeLine->state() != QTimeLine::Running)
        m_timeLine->start();
    update();
}

void ActivityNotifierWidget::flash()
{
    flash(3);
}

void ActivityNotifierWidget::updateBackground() { }

// The base class paints first, so that the tint lies over its background.
void ActivityNotifierWidget::paintEvent(QPaintEvent *event)
{
    Utils::ToolBarWidget::paintEvent(event);
    if (m_timeLine->state() != QTimeLine::Running)
        return;
    QColor color = m_flashColor;
    color.setAlpha(m_timeLine->currentFrame());
    QPainter painter(this);
    painter.setPen(Qt::NoPen);
    painter.fillRect(QRect(QPoint(0, 0), toolbar()->size()), color);
}

// Each call builds a new pop-up, its bottom level with the strip's. It opens at the strip's right
// edge, or at the left one while the strip is hidden. A visible strip of 300 by 72 at (0, 900)
// gives an x of 300 and a bottom of 972, so the 200-pixel log starts at 772.
void ActivityNotifierWidget::showActivityList()
{
    auto *popup = new PopupWidget(this);
    popup->setObjectName(QStringLiteral("ActivityLogPopup"));
    auto *layout = new QVBoxLayout(popup);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    QWidget *log = createActivityLog(popup);
    log->setFixedSize(500, 200);
    layout->addWidget(log);
    int const x = isVisible() ? mapToGlobal(QPoint(width(), 0)).x() : mapToGlobal(QPoint(0, 0)).x();
    int const bottom = mapToGlobal(QPoint(0, height())).y();
    popup->move(x, bottom - log->height());
    popup->setWindowOpacity(0.9);
    popup->show();
}

QWidget *ActivityNotifierWidget::createActivityLog(QWidget *parent)
{
    return new ActivityLogWidget(m_application, m_iconFolder, parent);
}

// Tests the top left and bottom right corners against the whole screen, not just the part free of
// task bars; a widget without a screen counts as out.
bool ActivityNotifierWidget::IsOutOfDesktop(QWidget &widget)
{
    QScreen *screen = widget.screen();
    if (!screen)
        return true;
    QRect const desktop = screen->geometry();
    QPoint const topLeft = widget.mapToGlobal(QPoint(0, 0));
    QPoint const bottomRight = widget.mapToGlobal(QPoint(widget.width(), widget.height()));
    return !desktop.contains(topLeft) || !desktop.contains(bottomRight);
}

} // namespace Sondrel
