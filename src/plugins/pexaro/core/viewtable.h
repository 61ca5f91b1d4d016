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
};

// The ten views, by index: 0 Data ... 9 Response Time. Out of range: empty.
ViewInfo viewInfo(int index);

} // namespace Internal
} // namespace Pexaro
