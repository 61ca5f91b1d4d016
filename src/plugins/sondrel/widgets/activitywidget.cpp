#include "activitywidget.h"

#include <corvane/activities/activitymanager.h>
#include <corvane/activities/activitystatusmodel.h>
#include <corvane/shell/iapplication.h>
#include <utils/widgets/activitylist.h>
#include <utils/widgets/toolbarspacer.h>

#include <QAction>
#include <QLabel>
#include <QToolBar>
#include <QVBoxLayout>

namespace Sondrel {

class ActivityWidgetPrivate
{
public:
    Application::IApplication *application = nullptr;
    Utils::ActivityList *list = nullptr;
    QAction *clear = nullptr;
    QVBoxLayout *layout = nullptr;
    QToolBar *toolBar = nullptr;
    QLabel *title = nullptr;
};

ActivityWidget::ActivityWidget(Application::IApplication *application, QWidget *parent)
    : QWidget(parent)
    , d(new ActivityWidgetPrivate)
{
    setStyleSheet(QStringLiteral(
        "QToolBar { border-top: 1px solid darkgray; border-bottom: 1px solid darkgray;}"));
    d->toolBar = new QToolBar;
    d->toolBar->setWindowTitle(QStringLiteral("Toolbar"));
    d->toolBar->setIconSize(QSize(18, 12));
    d->toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    d->toolBar->setContentsMargins(0, 0, 0, 0);
    d->toolBar->setFixedHeight(24);

    QFont titleFont = font();
    titleFont.setWeight(QFont::Bold);
    titleFont.setPointSize(titleFont.pointSize() - 3);
    d->title = new QLabel(tr("ACTIVITY"));
    d->title->setMargin(4);
    d->title->setFont(titleFont);
    d->toolBar->addWidget(d->title);

    d->layout = new QVBoxLayout(this);
    d->layout->setSpacing(0);
    d->layout->setContentsMargins(0, 0, 0, 0);
    d->layout->addWidget(d->toolBar);

    d->application = application;
    d->list = new Utils::ActivityList;
    Application::ActivityStatusModel *model = application->activityManager()->statusModel();
    d->list->setModel(model);

    d->clear = new QAction(QIcon(QStringLiteral(":/colorimeter/icons/images/clear_48x48.png")),
                           tr("Clear"), this);
    connect(d->clear, &QAction::triggered, model, &Application::ActivityStatusModel::clearActivity);
    d->toolBar->addWidget(new Utils::ToolBarSpacer);
    d->toolBar->addAction(d->clear);
    d->layout->addWidget(d->list);
}

ActivityWidget::~ActivityWidget()
{
    delete d;
}

} // namespace Sondrel
