// The sidebar's COLOR PROFILES slot. Until the panel with its add, copy,
// wizard and remove commands takes this place, the slot shows the colour
// profile list under the panel's title, so profiles can still be picked and
// dragged.

#include "colorprofilelistwidget.h"
#include "sidebarwidget.h"

#include <corvane/iapplication.h>
#include <utils/toolbarwidget.h>

#include <QVBoxLayout>

namespace Pexaro {
namespace Internal {

QWidget *createColorProfilesPanel(Application::IApplication *application, QWidget *parent)
{
    auto *panel = new Utils::ToolBarWidget(parent, QObject::tr("COLOR PROFILES"), 24, false);
    panel->setObjectName(QStringLiteral("ColorProfilesPanel"));
    auto *layout = new QVBoxLayout;
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new ColorProfileListWidget(
        application ? application->colorProfileManager() : nullptr, panel));
    panel->setWidgetLayout(layout);
    return panel;
}

} // namespace Internal
} // namespace Pexaro
