#pragma once

class QAction;
class QToolBar;
class QToolButton;
class QWidget;

namespace Utils {
class SkinnySplitter;
class ToolBarSpacer;
} // namespace Utils

namespace Pexaro {

class IWorkspaceInspector;

namespace Internal {

// The widgets the measurement workspace builds around its views: the
// splitter with the central widget and the inspector, the view, status and
// measurement tool bars and what they hold. The workspace owns them as Qt
// children; this only points at them.
class WorkspaceFrame
{
public:
    Utils::SkinnySplitter *splitter = nullptr;
    // Holds the measurement tool bar, the views and the view and status
    // tool bars below them.
    QWidget *centralWidget = nullptr;
    // The views' own area in it, the parent of every view: a view that
    // needs more room than the window leaves it scrolls there, so that
    // neither the sidebar nor the inspector beside it is squeezed and the
    // bars above and below it stay as they are whichever view is in front.
    QWidget *viewArea = nullptr;
    IWorkspaceInspector *inspector = nullptr;

    QToolBar *viewToolBar = nullptr;
    QToolBar *statusToolBar = nullptr;
    // The spacer between the status tool bar's commands on the left and
    // the inspector toggle on the right, and its action there.
    Utils::ToolBarSpacer *statusSpacer = nullptr;
    QAction *statusSpacerAction = nullptr;
    QAction *inspectorAction = nullptr;

    QToolBar *measurementToolBar = nullptr;
    // The manual-entry menu's button and its "Add Tristimulus".
    QToolButton *addButton = nullptr;
    QAction *addTristimulusAction = nullptr;
    // The "CUSTOM CMF" indicator, and its action, shown while a colour
    // matching function of the user's is in use.
    QWidget *customCmfWidget = nullptr;
    QAction *customCmfAction = nullptr;
};

} // namespace Internal
} // namespace Pexaro
