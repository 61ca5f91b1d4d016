/*
 * Builds a toolbar panel around the colour-profile list and routes its commands. The constructor
 * creates the list before the actions and the options menu, because those connect to it, and
 * restores the settings last. A new profile, whether typed, built in the wizard or copied, passes
 * through addAndSelect, which hands one shared object first to the library and then to the list.
 * In the other direction, the list's selection signal decides whether Remove and Copy are enabled.
 * The list also holds whether built-in profiles show; the menu's check mark and the saved setting
 * are read from it.
 */
#include "colorprofilewidget.h"

#include "addcolorprofiledialog.h"
#include "colorprofilelistwidget.h"
#include "colorprofilewizard.h"

#include <corvane/devices/metermanager.h>
#include <corvane/libraries/colorprofilemanager.h>
#include <corvane/shell/iapplication.h>
#include <utils/dialogs/dialogseam.h>
#include <utils/widgets/toolbarspacer.h>

#include <QAction>
#include <QLayout>
#include <QMenu>
#include <QSettings>
#include <QToolButton>
#include <QVBoxLayout>

namespace Pexaro {
namespace Internal {

// The list, the actions and the tool buttons are given the panel as parent. The options menu is
// created without one, so the unique_ptr owns it.
class ColorProfileWidgetPrivate
{
public:
    Application::IApplication *application = nullptr;
    Application::ColorProfileManager *library = nullptr;
    QAction *add = nullptr;
    QAction *addUsingWizard = nullptr;
    QAction *remove = nullptr;
    QAction *copy = nullptr;
    QAction *viewFactory = nullptr;
    QToolButton *addButton = nullptr;
    QToolButton *optionsButton = nullptr;
    std::unique_ptr<QMenu> optionsMenu;
    ColorProfileListWidget *list = nullptr;
    QVBoxLayout *layout = nullptr;
};

} // namespace Internal

ColorProfileWidget::ColorProfileWidget(Application::IApplication *application, QWidget *parent)
    : Utils::ToolBarWidget(parent, tr("COLOR PROFILES"), 24, false)
    , d(new Internal::ColorProfileWidgetPrivate)
{
    setObjectName(QStringLiteral("ColorProfileWidget"));
    d->application = application;
    // The application may be null: the list is then built on a null manager and addAndSelect skips
    // the library.
    d->library = application ? application->colorProfileManager() : nullptr;
    d->layout = new QVBoxLayout;
    d->layout->setContentsMargins(0, 0, 0, 0);
    d->list = new ColorProfileListWidget(d->library, this);

    d->add = new QAction(tr("Add"), this);
    connect(d->add, &QAction::triggered, this, &ColorProfileWidget::addColorProfile);
    d->addUsingWizard = new QAction(tr("Create using Wizard"), this);
    connect(d->addUsingWizard, &QAction::triggered, this,
            &ColorProfileWidget::addColorProfileUsingWizard);

    QString const noIndicator = QStringLiteral("QToolButton::menu-indicator { image: none; }");
    d->addButton = new QToolButton(this);
    d->addButton->setObjectName(QStringLiteral("colorProfileAdd"));
    d->addButton->setPopupMode(QToolButton::InstantPopup);
    d->addButton->setIcon(QIcon(QStringLiteral(":/pexaro/images/plus_dark_ex_16x10.png")));
    d->addButton->setStyleSheet(noIndicator);
    auto *addMenu = new QMenu(d->addButton);
    addMenu->addAction(d->add);
    addMenu->addAction(d->addUsingWizard);
    d->addButton->setMenu(addMenu);

    // Needs d->list, to which Remove is connected, and has to run before the addAction calls
    // below, which take the two actions made here.
    createEditActions();

    createOptionsMenu();

    d->optionsButton = new QToolButton(this);
    d->optionsButton->setObjectName(QStringLiteral("colorProfileOptions"));
    d->optionsButton->setPopupMode(QToolButton::InstantPopup);
    d->optionsButton->setIcon(QIcon(QStringLiteral(":/pexaro/images/gear_arrow_18x10.png")));
    d->optionsButton->setStyleSheet(noIndicator);
    // QToolButton does not take ownership of a menu set on it, so optionsMenu has to keep it
    // alive.
    d->optionsButton->setMenu(d->optionsMenu.get());

    addWidget(new Utils::ToolBarSpacer(this));
    addWidget(d->addButton);
    addAction(d->copy);
    addAction(d->remove);
    addWidget(d->optionsButton);

    d->layout->addWidget(d->list);
    setWidgetLayout(d->layout);
    // The list has a signal and a slot of this name; QOverload picks the signal by its argument
    // types, a profile and a bool.
    connect(d->list,
            QOverload<Spectrane::ColorProfilePtr, bool>::of(
                &ColorProfileListWidget::colorProfileSelectionChanged),
            this, &ColorProfileWidget::colorProfileSelectionChanged);
    restoreSettings();
}

void ColorProfileWidget::createOptionsMenu()
{
    d->viewFactory = new QAction(tr("View Factory Color Profiles"), this);
    d->viewFactory->setCheckable(true);
    // toggled fires on a change of the check state, not on each setChecked, so writing the list's
    // state back into the action cannot start a loop.
    connect(d->viewFactory, &QAction::toggled, d->list,
            &ColorProfileListWidget::setShowFactoryColorProfiles);
    d->optionsMenu.reset(new QMenu);
    connect(d->optionsMenu.get(), &QMenu::aboutToShow, this,
            &ColorProfileWidget::aboutToShowOptionsMenu);
    d->optionsMenu->addSeparator();
    d->optionsMenu->addAction(d->viewFactory);
}

// Remove acts on the list directly, while Copy goes through this panel, which opens a dialog
// first. Both stay disabled until colorProfileSelectionChanged reports a profile.
void ColorProfileWidget::createEditActions()
{
    d->remove = new QAction(QIcon(QStringLiteral(":/pexaro/images/minus_dark_12x12.png")),
                            tr("Remove"), this);
    d->remove->setEnabled(false);
    connect(d->remove, &QAction::triggered, d->list,
            &ColorProfileListWidget::maybeRemoveColorProfile);
    d->copy = new QAction(QIcon(QStringLiteral(":/pexaro/images/duplicate-content_12x12.png")),
                          tr("Copy"), this);
    d->copy->setEnabled(false);
    connect(d->copy, &QAction::triggered, this, &ColorProfileWidget::replicateColorProfile);
}

ColorProfileWidget::~ColorProfileWidget()
{
    // The destructor body runs before d and the child widgets are destroyed, so the list can still
    // be asked for its state here.
    saveSettings();
}

void ColorProfileWidget::restoreSettings()
{
    QSettings settings;
    settings.beginGroup(QStringLiteral("ColorProfiles"));
    // Without a saved value the built-in profiles are shown. QSettings drops the leading slash of
    // a key, so this reads the entry that saveSettings writes.
    d->list->setShowFactoryColorProfiles(
        settings.value(QStringLiteral("/ViewFactoryColorProfiles"), true).toBool());
    settings.endGroup();
    d->viewFactory->setChecked(d->list->showFactoryColorProfiles());
}

void ColorProfileWidget::saveSettings()
{
    QSettings settings;
    settings.beginGroup(QStringLiteral("ColorProfiles"));
    settings.setValue(QStringLiteral("ViewFactoryColorProfiles"),
                      d->list->showFactoryColorProfiles());
    settings.endGroup();
}

void ColorProfileWidget::addAndSelect(Spectrane::ColorProfile const &profile)
{
    // The caller's profile belongs to a dialog on its stack, hence the copy on the heap. The
    // library gets it before the list is asked to select it, since the list shows the library's
    // profiles.
    Spectrane::ColorProfilePtr const added(new Spectrane::ColorProfile(profile));
    if (d->library)
        d->library->addColorProfile(added);
    d->list->setSelectedColorProfile(added);
}

void ColorProfileWidget::addColorProfile()
{
    AddColorProfileDialog dialog(this, Qt::Sheet);
    dialog.setWindowModality(Qt::WindowModal);
    // Pins the sheet to its layout's size hint. layout() is dereferenced unchecked, so the
    // dialog's constructor must have installed a layout.
    dialog.layout()->setSizeConstraint(QLayout::SetFixedSize);
    if (Utils::dialogSeam().runDialog(&dialog) == QDialog::Accepted)
        addAndSelect(dialog.colorProfile());
}

void ColorProfileWidget::addColorProfileUsingWizard()
{
    ColorProfileWizard wizard(d->application, nullptr, Qt::WindowFlags());
    wizard.setWindowIcon(QIcon(QStringLiteral(":/pexaro/images/icc_256x256.png")));
    Application::MeterManager *meters = d->application ? d->application->meterManager() : nullptr;
    // With no selected meter the wizard gets a null MeterPtr; the colours can still be typed,
    // since its pages do not need a meter to be complete.
    wizard.setMeter(meters ? meters->selectedMeter() : Meter::MeterPtr());
    if (Utils::dialogSeam().runDialog(&wizard) == QDialog::Accepted)
        addAndSelect(wizard.colorProfile());
}

void ColorProfileWidget::replicateColorProfile()
{
    Spectrane::ColorProfilePtr const selected = d->list->selectedColorProfile();
    if (!selected)
        return;
    // Editing a value copy leaves the selected profile as it is, so a built-in one can be copied
    // too.
    Spectrane::ColorProfile copy(*selected);
    // Untranslated, "Studio" becomes "Studio(Copy)", and copying that one gives
    // "Studio(Copy)(Copy)".
    copy.setName(tr("%1(Copy)").arg(copy.name()));
    AddColorProfileDialog dialog(this, Qt::Sheet);
    dialog.setWindowModality(Qt::WindowModal);
    dialog.layout()->setSizeConstraint(QLayout::SetFixedSize);
    dialog.setColorProfile(copy);
    if (Utils::dialogSeam().runDialog(&dialog) == QDialog::Accepted)
        addAndSelect(dialog.colorProfile());
}

void ColorProfileWidget::aboutToShowOptionsMenu()
{
    // The list's setting is a public slot and can change without this action, so the mark is
    // brought up to date whenever the menu opens.
    d->viewFactory->setChecked(d->list->showFactoryColorProfiles());
}

void ColorProfileWidget::colorProfileSelectionChanged(Spectrane::ColorProfilePtr colorProfile,
                                                      bool isUser)
{
    // A built-in profile arrives with isUser false, which enables Copy but not Remove. A null
    // profile disables both, whatever isUser says.
    d->remove->setEnabled(isUser && !colorProfile.isNull());
    d->copy->setEnabled(!colorProfile.isNull());
}

} // namespace Pexaro
