#pragma once

#include <utils/utils_global.h>

class QAbstractItemView;
class QString;

namespace Utils {

// The look every list of the programs' sidebars shares: alternate rows, the
// blue selection gradient (paler while the view is inactive), the hover
// gradient, whole-row selection, no focus rectangle and no editing.
UTILS_EXPORT void applySidebarListStyle(QAbstractItemView *view);
UTILS_EXPORT QString sidebarListStyleSheet();

} // namespace Utils
