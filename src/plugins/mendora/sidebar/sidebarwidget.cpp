#include "sidebarwidget.h"

#include "activitynotifierwidget.h"
#include "lampdatawidget.h"
#include "meterwidget.h"

#include <utils/widgets/skinnysplitter.h>

#include <QToolBar>
#include <QVBoxLayout>

namespace Calibrator {

namespace Internal {

class SidebarWidgetPrivate
{
public:
    Utils::SkinnySplitter *splitter = nullptr;
    MeterWidget *meters = nullptr;
    LampDataWidget *lightSources = nullptr;
    QToolBar *toolBar = nullptr;
    ActivityNotifierWidget *activity = nullptr;
};

} // namespace Internal

SidebarWidget::SidebarWidget(Application::IApplication *application, QWidget *parent)
    : QWidget(parent)
    , d(new Internal::SidebarWidgetPrivate)
{
    setStyleSheet(QStringLiteral("QToolBar { border-top: 1px solid #aaaaaa; }"));
    d->splitter = new Utils::SkinnySplitter(Qt::Vertical, this);
    d->meters = new MeterWidget(application, d->splitter);
    d->lightSources = new LampDataWidget(application, d->splitter);
    d->activity = new ActivityNotifierWidget(application, d->splitter);
    d->toolBar = new QToolBar(d->splitter);
    d->toolBar->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    d->toolBar->setIconSize(QSize(12, 12));
    d->toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    d->toolBar->setFixedHeight(24);
    d->splitter->setMinimumWidth(100);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(d->splitter);
    layout->addWidget(d->activity);
    layout->addWidget(d->toolBar);
}

SidebarWidget::~SidebarWidget() = default;

MeterWidget *SidebarWidget::metersPanel() const
{
    return d->meters;
}

LampDataWidget *SidebarWidget::lightSourcesPanel() const
{
    return d->lightSources;
}

ActivityNotifierWidget *SidebarWidget::activityPanel() const
{
    return d->activity;
}

void SidebarWidget::saveSettings() { }

void SidebarWidget::restoreSettings() { }

void SidebarWidget::toggleMeters()
{
    d->meters->setVisible(d->meters->isHidden());
}

void SidebarWidget::toggleActivity()
{
    d->activity->setVisible(d->activity->isHidden());
}

} // namespace Calibrator
