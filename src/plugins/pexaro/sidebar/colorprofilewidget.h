#pragma once

#include <spectrane/colourspaces/colorprofile.h>
#include <utils/widgets/toolbarwidget.h>

#include <memory>

namespace Application {
class IApplication;
}

namespace Pexaro {

namespace Internal {
class ColorProfileWidgetPrivate;
}

// The COLOR PROFILES panel: the colour-profile list with the commands to
// type a new profile, build one with the wizard, copy the selected profile
// into a new user profile after editing the copy, remove a user profile and
// list or hide the built-in profiles. Profiles never change in place.
class ColorProfileWidget : public Utils::ToolBarWidget
{
    Q_OBJECT

public:
    explicit ColorProfileWidget(Application::IApplication *application, QWidget *parent = nullptr);
    ~ColorProfileWidget() override;

public slots:
    void addColorProfile();
    void addColorProfileUsingWizard();
    void replicateColorProfile();
    void aboutToShowOptionsMenu();
    void colorProfileSelectionChanged(Spectrane::ColorProfilePtr colorProfile, bool isUser);

private:
    void createEditActions();
    void createOptionsMenu();
    void restoreSettings();
    void saveSettings();
    void addAndSelect(Spectrane::ColorProfile const &profile);

    std::unique_ptr<Internal::ColorProfileWidgetPrivate> d;
};

} // namespace Pexaro
