#pragma once

#include <QString>

namespace Pexaro {
namespace Internal {

// One row of the workspace's view table: the view's name (by which the
// workspace and the other parts find it), object name, window title, icon
// and tool tip. Names, titles and tool tips are translated texts.
struct ViewInfo
{
    QString name;
    QString objectName;
    QString title;
    QString icon;
    QString toolTip;
    // The view's state carries settings of the workspace itself (the
    // Flicker view's flicker settings): a view not built yet is built to
    // take it, so that the workspace learns them at once.
    bool stateReachesWorkspace = false;
};

// The ten views, by index: 0 Data ... 9 Response Time. Out of range: empty.
ViewInfo viewInfo(int index);

// The indexes of the views the workspace names in its own work.
enum ViewIndex { DataViewIndex = 0, TrendViewIndex = 3, FlickerViewIndex = 8 };

} // namespace Internal
} // namespace Pexaro
