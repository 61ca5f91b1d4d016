#include "sidebarwidget.h"

#include "activitywidgets.h"
#include "measurementtypeswidget.h"
#include "meterwidget.h"
#include "referencewidget.h"

#include <utils/widgets/skinnysplitter.h>

#include <QAction>
#include <QIcon>
#include <QSettings>
#include <QToolBar>
#include <QVBoxLayout>

namespace Pexaro {
namespace Internal {

class SidebarWidgetPrivate
{
public:
    Utils::SkinnySplitter *splitter = nullptr;
    MeterWidget *meters = nullptr;
    ReferenceWidget *references = nullptr;
    QWidget *colorProfiles = nullptr;
    MeasurementTypesWidget *measurements = nullptr;
    ActivityNotifierWidget *activity = nullptr;
    QToolBar *toolBar = nullptr;
    QAction *toggleReferences = nullptr;
    QAction *toggleColorProfiles = nullptr;
};

} // namespace Internal

namespace {

void writeVisibility(QString const &group, bool visible)
{
    QSettings settings;
    settings.beginGroup(group);
    settings.setValue(QStringLiteral("IsVisible"), visible);
    settings.endGroup();
}

bool readVisibility(QString const &group)
{
    QSettings settings;
    settings.beginGroup(group);
    bool const visible = settings.value(QStringLiteral("IsVisible"), true).toBool();
    settings.endGroup();
    return visible;
}

// Flips a panel; answers whether it now shows (also while the sidebar
// itself is not on screen).
bool flip(QWidget *panel)
{
    panel->setVisible(panel->isHidden());
    return !panel->isHidden();
}

} // namespace

SidebarWidget::SidebarWidget(Application::IApplication *application, QWidget *parent)
    : QWidget(parent)
    , d(new Internal::SidebarWidgetPrivate)
{
    setStyleSheet(QStringLiteral("QToolBar { border-top: 1px solid #aaaaaa; }"));
    d->splitter = new Utils::SkinnySplitter(Qt::Vertical, this);

    d->measurements = new MeasurementTypesWidget(application, d->splitter);
    d->meters = new MeterWidget(application, d->splitter);
    d->references = new ReferenceWidget(application, d->splitter);
    d->colorProfiles = Internal::createColorProfilesPanel(application, d->splitter);
    d->splitter->addWidget(d->measurements);
    d->splitter->addWidget(d->meters);
    d->splitter->addWidget(d->references);
    d->splitter->addWidget(d->colorProfiles);
    d->activity = new ActivityNotifierWidget(application, this);

    d->toolBar = new QToolBar(this);
    d->toolBar->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    d->toolBar->setIconSize(QSize(12, 12));
    d->toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    d->toolBar->setFixedHeight(24);

    d->toggleReferences = new QAction(QIcon(QStringLiteral(":/pexaro/images/light_bulb_15x15.png")),
                                      tr("Toggle References"), this);
    connect(d->toggleReferences, &QAction::triggered, this, &SidebarWidget::toggleReferences);
    d->toolBar->addAction(d->toggleReferences);
    d->toggleColorProfiles = new QAction(QIcon(QStringLiteral(":/pexaro/images/icc_256x256.png")),
                                         tr("Toggle Color Profiles"), this);
    connect(d->toggleColorProfiles, &QAction::triggered, this, &SidebarWidget::toggleColorProfiles);
    d->toolBar->addAction(d->toggleColorProfiles);

    d->splitter->setMinimumWidth(100);

    auto *layout = new QVBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(d->splitter, 0);
    layout->addWidget(d->activity, 0);
    layout->addWidget(d->toolBar, 0);
    setLayout(layout);

    restoreSettings();
}

SidebarWidget::~SidebarWidget() = default;

MeasurementTypesWidget *SidebarWidget::measurementsPanel() const
{
    return d->measurements;
}

MeterWidget *SidebarWidget::metersPanel() const
{
    return d->meters;
}

ReferenceWidget *SidebarWidget::referencesPanel() const
{
    return d->references;
}

QWidget *SidebarWidget::colorProfilesPanel() const
{
    return d->colorProfiles;
}

ActivityNotifierWidget *SidebarWidget::activityPanel() const
{
    return d->activity;
}

void SidebarWidget::restoreSettings()
{
    d->colorProfiles->setVisible(readVisibility(QStringLiteral("ColorProfiles")));
    d->references->setVisible(readVisibility(QStringLiteral("References")));
}

void SidebarWidget::saveSettings() { }

void SidebarWidget::toggleMeters()
{
    flip(d->meters);
}

void SidebarWidget::toggleActivity()
{
    flip(d->activity);
}

void SidebarWidget::toggleReferences()
{
    writeVisibility(QStringLiteral("References"), flip(d->references));
}

void SidebarWidget::toggleColorProfiles()
{
    writeVisibility(QStringLiteral("ColorProfiles"), flip(d->colorProfiles));
}

} // namespace Pexaro
