// The sidebar's COLOR PROFILES slot: the colour-profile panel with its add,
// copy, wizard and remove commands.

#include "colorprofilewidget.h"
#include "sidebarwidget.h"

namespace Pexaro {
namespace Internal {

QWidget *createColorProfilesPanel(Application::IApplication *application, QWidget *parent)
{
    return new ColorProfileWidget(application, parent);
}

} // namespace Internal
} // namespace Pexaro
