#pragma once

#include "workspaceviews.h"

#include <meter/ireading.h>

class QByteArray;
class QString;
class QWidget;
class PropertyWidget;

namespace Application {
class ColorProfileManager;
class IApplication;
class IViewWidget;
class IWorkspaceWidget;
class MeterSetupWidget;
class ReferenceManager;
} // namespace Application

namespace Spectrane {
class ColorProfile;
}

namespace Pexaro {

class IWorkspaceInspector;

// The views and the sidebar parts that the measurement workspace builds,
// each through one creator function. The entries of the table in use start
// as the defaults of workspacecomponents.cpp; a creator that answers null
// leaves its part out (the workspace skips it).
struct WorkspaceComponents
{
    // The ten views, by the index of the workspace's view table: Data, CIE,
    // Spectrum, Trend, L*a*b*, CRI, Gamma, RGB, Flicker, Response Time.
    // A view widget also implements IWorkspaceView (workspaceviews.h).
    enum { ViewCount = 10 };
    using ViewCreator = Application::IViewWidget *(*)(Application::IWorkspaceWidget *workspace);
    // The bytes a view of the kind saves as it is made, known without
    // making one: the workspace builds a view only when it is first wanted
    // and writes these for it until then.
    using MadeState = QByteArray (*)();
    struct ViewKind
    {
        ViewCreator create = nullptr;
        // Null for a kind that gives none (the Data view, always built at
        // once): a view of it not built then writes no state.
        MadeState madeState = nullptr;
    };
    ViewKind views[ViewCount];
    // The flicker settings of the Flicker view as it is made. The workspace
    // builds a view only when it is first wanted and starts with these
    // until the Flicker view is built.
    FlickerSettings (*flickerViewSettings)();

    // The inspector beside the views, created in the given parent.
    IWorkspaceInspector *(*inspector)(QWidget *parent);
    // The colour-rendering reference property (id 4), a ReadingProperty.
    PropertyWidget *(*criReferenceProperty)(Application::IApplication *application,
                                            QWidget *parent);
    // The lists of the three selection pop-ups.
    QWidget *(*meterList)(Application::IApplication *application, QWidget *parent);
    QWidget *(*referenceList)(Application::ReferenceManager *manager, QWidget *parent);
    QWidget *(*colorProfileList)(Application::ColorProfileManager *manager, QWidget *parent);
    // Runs the tristimulus entry dialog (window-modal, without its name
    // field) and answers the entered reading, null when cancelled.
    Meter::IReadingPtr (*enterTristimulus)(QWidget *parent);
    // Runs the white-point luminance editor over the profile; true when
    // accepted, with the profile's new name and white-point Y.
    bool (*editWhitePointLuminance)(QWidget *parent, Spectrane::ColorProfile const &profile,
                                    QString *name, double *whitePointY);
    // Runs the meter setup dialog with the page (connecting not offered);
    // true when accepted.
    bool (*runMeterSetupDialog)(Application::IApplication *application,
                                Application::MeterSetupWidget *page, QString const &title,
                                QWidget *parent);
};

// The table the workspace uses. Tests may replace entries for a while.
WorkspaceComponents &workspaceComponents();
// The table as this build ships it.
WorkspaceComponents defaultWorkspaceComponents();

} // namespace Pexaro
