/*
 * Assembles the sidebar from a generated form and panels made in code, and shows or hides those
 * panels on request. The constructor takes the splitter and tool bar from the form, fills the
 * splitter, inserts the activity strip, adds the two toggle actions and finally applies the stored
 * visibility. From then on the references and colour-profiles toggles flip their panel and write
 * the new state at once, so nothing is left to save when the sidebar closes.
 */
#include "sidebarwidget.h"
#include "ui_sidebarwidget.h"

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

#include <initializer_list>

namespace Pexaro {
namespace Internal {

// Holds borrowed pointers only: the widgets and actions are in the sidebar's Qt object tree, which
// deletes them.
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

// Each panel has its own settings group with an IsVisible key, which readVisibility reads back
// under the same name.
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
    // A missing key counts as visible, so both panels show on a first run.
    bool const visible = settings.value(QStringLiteral("IsVisible"), true).toBool();
    settings.endGroup();
    return visible;
}

// Flips a panel; answers whether it now shows (also while the sidebar
// itself is not on screen).
bool flip(QWidget *panel)
{
    // isHidden reflects the panel's own flag, whereas isVisible is also false while a parent is
    // off screen. With the sidebar not yet shown, a panel that was not hidden is therefore hidden
    // here and the answer is false; isVisible would have asked to show it again.
    panel->setVisible(panel->isHidden());
    return !panel->isHidden();
}

} // namespace

SidebarWidget::SidebarWidget(Application::IApplication *application, QWidget *parent)
    : QWidget(parent)
    , d(new Internal::SidebarWidgetPrivate)
{
    ::Ui::SidebarWidget form;
    // The form object is local, but the widgets it creates are parented to the sidebar, so the
    // pointers taken from it below stay valid after the constructor.
    form.setupUi(this);
    // The sidebar and its parts are known by no name, as before they were a
    // form.
    for (QWidget *part : std::initializer_list<QWidget *> { this, form.splitter, form.toolBar })
        part->setObjectName(QString());
    d->splitter = form.splitter;
    d->toolBar = form.toolBar;

    // The panels take the services: widgets of code, made in the splitter.
    d->measurements = new MeasurementTypesWidget(application, d->splitter);
    d->meters = new MeterWidget(application, d->splitter);
    d->references = new ReferenceWidget(application, d->splitter);
    d->colorProfiles = Internal::createColorProfilesPanel(application, d->splitter);
    // The order of this list sets the order of the panels in the splitter.
    for (QWidget *panel : std::initializer_list<QWidget *> { d->measurements, d->meters,
                                                             d->references, d->colorProfiles })
        d->splitter->addWidget(panel);
    d->activity = new ActivityNotifierWidget(application, this);
    // Position 1 is directly after the form's first item; what the form placed from there on moves
    // down by one.
    form.layout->insertWidget(1, d->activity);
    // The tool bar stays the last of the sidebar's children, after the
    // strip, as when it was made last.
    d->toolBar->raise();

    d->toggleReferences = new QAction(QIcon(QStringLiteral(":/pexaro/images/light_bulb_15x15.png")),
                                      tr("Toggle References"), this);
    connect(d->toggleReferences, &QAction::triggered, this, &SidebarWidget::toggleReferences);
    d->toolBar->addAction(d->toggleReferences);
    d->toggleColorProfiles = new QAction(QIcon(QStringLiteral(":/pexaro/images/icc_256x256.png")),
                                         tr("Toggle Color Profiles"), this);
    connect(d->toggleColorProfiles, &QAction::triggered, this, &SidebarWidget::toggleColorProfiles);
    d->toolBar->addAction(d->toggleColorProfiles);

    // Runs last because it dereferences the panels created above.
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

// Sets the panels directly instead of through the toggles, so reading the settings does not write
// them again.
void SidebarWidget::restoreSettings()
{
    d->colorProfiles->setVisible(readVisibility(QStringLiteral("ColorProfiles")));
    d->references->setVisible(readVisibility(QStringLiteral("References")));
}

void SidebarWidget::saveSettings() { }

void SidebarWidget::toggleMeters()
{
    // The answer is dropped: the state of this panel is not stored, and restoreSettings does not
    // touch it. The same holds for the activity strip.
    flip(d->meters);
}

void SidebarWidget::toggleActivity()
{
    flip(d->activity);
}

void SidebarWidget::toggleReferences()
{
    // Flips first and stores the result, so showing a hidden panel writes true. ReferenceWidget
    // keeps its own keys in this group.
    writeVisibility(QStringLiteral("References"), flip(d->references));
}

void SidebarWidget::toggleColorProfiles()
{
    writeVisibility(QStringLiteral("ColorProfiles"), flip(d->colorProfiles));
}

} // namespace Pexaro
