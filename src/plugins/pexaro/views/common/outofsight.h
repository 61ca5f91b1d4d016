#pragma once

#include "../viewsnamespace.h"

class QWidget;

namespace PEXARO_VIEWS_NAMESPACE {
namespace Internal {

// Whether `widget` lies in a window on the screen but is hidden there: a
// view behind the one in front, a page of a view not shown. Such a part
// keeps what it shows up to date when it is shown again, not at each
// change (a capture): nobody sees it meanwhile. A widget whose window is
// not shown (built but never shown, as tests build them) is in sight.
bool outOfSight(QWidget const *widget);

} // namespace Internal
} // namespace PEXARO_VIEWS_NAMESPACE
