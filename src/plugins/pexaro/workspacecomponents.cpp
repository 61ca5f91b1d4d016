// The table of view and sidebar creators. Each entry names the function that
// builds one part; an area replaces its placeholder entry with its own
// creator when its part exists. Placeholders (core/placeholderviews.h) keep
// the workspace whole until then; parts without a placeholder answer null.

#include "workspacecomponents.h"

#include "core/placeholderviews.h"
#include "sidebar/colorprofilelistwidget.h"
#include "sidebar/meterlistwidget.h"
#include "sidebar/referencelistwidget.h"
#include "views/measurementsview.h"
#include "views/spectralview.h"
#include "views/trendview.h"

namespace Pexaro {

WorkspaceComponents defaultWorkspaceComponents()
{
    WorkspaceComponents c;
    // Views, in the workspace's index order.
    c.views[0] = [](Application::IWorkspaceWidget *workspace) -> Application::IViewWidget * {
        return new MeasurementsView(workspace);
    }; // Data
    c.views[1] = &Internal::createPlaceholderView<1>; // CIE
    c.views[2] = [](Application::IWorkspaceWidget *workspace) -> Application::IViewWidget * {
        return new SpectralView(workspace);
    }; // Spectrum
    c.views[3] = [](Application::IWorkspaceWidget *workspace) -> Application::IViewWidget * {
        return new TrendView(workspace);
    }; // Trend
    c.views[4] = &Internal::createPlaceholderView<4>; // L*a*b*
    c.views[5] = &Internal::createPlaceholderView<5>; // CRI
    c.views[6] = &Internal::createPlaceholderView<6>; // Gamma
    c.views[7] = &Internal::createPlaceholderView<7>; // RGB
    c.views[8] = &Internal::createPlaceholderFlickerView; // Flicker
    c.views[9] = &Internal::createPlaceholderView<9>; // Response Time

    // Sidebar parts.
    c.inspector = &Internal::createPlaceholderInspector;
    c.criReferenceProperty
        = [](Application::IApplication *, QWidget *) -> PropertyWidget * { return nullptr; };
    // The selection pop-ups show the sidebar's lists at a fixed size.
    c.meterList = [](Application::IApplication *application, QWidget *parent) -> QWidget * {
        auto *list = new MeterListWidget(application, parent);
        list->setFixedSize(220, 400);
        return list;
    };
    c.referenceList = [](Application::ReferenceManager *manager, QWidget *parent) -> QWidget * {
        auto *list = new ReferenceListWidget(manager, parent);
        list->setFixedSize(220, 400);
        return list;
    };
    c.colorProfileList
        = [](Application::ColorProfileManager *manager, QWidget *parent) -> QWidget * {
        auto *list = new ColorProfileListWidget(manager, parent);
        list->setFixedSize(220, 400);
        return list;
    };
    c.enterTristimulus = [](QWidget *) { return Meter::IReadingPtr(); };
    c.editWhitePointLuminance
        = [](QWidget *, Spectrane::ColorProfile const &, QString *, double *) { return false; };
    c.runMeterSetupDialog = [](Application::IApplication *, Application::MeterSetupWidget *,
                               QString const &, QWidget *) { return false; };
    return c;
}

WorkspaceComponents &workspaceComponents()
{
    static WorkspaceComponents components = defaultWorkspaceComponents();
    return components;
}

} // namespace Pexaro
