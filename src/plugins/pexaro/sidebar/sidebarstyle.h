#pragma once

#include <utils/style/sidebarliststyle.h>

namespace Pexaro {
namespace Internal {

// The sidebar lists' look is the one every sidebar shares.
using Utils::applySidebarListStyle;
using Utils::sidebarListStyleSheet;

} // namespace Internal
} // namespace Pexaro
