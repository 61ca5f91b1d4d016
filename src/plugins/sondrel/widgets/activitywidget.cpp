#include "activitywidget.h"
#include "ui_activitywidget.h"

#include <corvane/activities/activitymanager.h>
#include <corvane/activities/activitystatusmodel.h>
#include <corvane/shell/iapplication.h>
#include <utils/widgets/activitylist.h>
#include <utils/widgets/toolbarspacer.h>

#include <QAction>
#include <QLabel>
#include <QToolBar>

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
    ::Ui::ActivityWidget form;
    form.setupUi(this);
    d->layout = form.layout;
    d->toolBar = form.toolBar;
    // The fixed height is set here: given in the form, the tool bar did not
    // keep its least height.
    d->toolBar->setContentsMargins(0, 0, 0, 0);
    d->toolBar->setFixedHeight(24);
    d->list = form.list;

    // A tool bar holds its widgets only when given in code: the title, a
    // spacer and the clear action.
    QFont titleFont = font();
    titleFont.setWeight(QFont::Bold);
    titleFont.setPointSize(titleFont.pointSize() - 3);
    d->title = new QLabel(tr("ACTIVITY"));
    d->title->setMargin(4);
    d->title->setFont(titleFont);
    d->toolBar->addWidget(d->title);

    d->application = application;
    Application::ActivityStatusModel *model = application->activityManager()->statusModel();
    d->list->setModel(model);

    d->clear = new QAction(QIcon(QStringLiteral(":/colorimeter/icons/images/clear_48x48.png")),
                           tr("Clear"), this);
    connect(d->clear, &QAction::triggered, model, &Application::ActivityStatusModel::clearActivity);
    d->toolBar->addWidget(new Utils::ToolBarSpacer);
    d->toolBar->addAction(d->clear);
}

ActivityWidget::~ActivityWidget()
{
    delete d;
}

} // namespace Sondrel
