#include "sidebarwidget.h"

#include "activitynotifierwidget.h"
#include "lampdatawidget.h"
#include "meterwidget.h"

#include "ui_sidebarwidget.h"

#include <utils/widgets/skinnysplitter.h>

#include <QToolBar>
#include <QVBoxLayout>

namespace Calibrator {

namespace Internal {

class SidebarWidgetPrivate
{
public:
    Ui_SidebarWidget ui;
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
    d->ui.setupUi(this);
    // The sidebar has never had a name of its own.
    setObjectName(QString());
    d->splitter = d->ui.splitter;
    d->toolBar = d->ui.toolBar;
    // The panels that need the services: the splitter takes its children
    // as they are made, the activity goes between it and the tool bar.
    d->meters = new MeterWidget(application, d->splitter);
    d->lightSources = new LampDataWidget(application, d->splitter);
    d->activity = new ActivityNotifierWidget(application, this);
    d->ui.layout->insertWidget(1, d->activity);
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
