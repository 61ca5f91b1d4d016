#pragma once

#include <utils/dialogs/dialogseam.h>
#include <utils/style/sidebarliststyle.h>

namespace Pexaro {
namespace Internal {

// The sidebar lists' look and questions are the ones every sidebar shares.
using Utils::applySidebarListStyle;
using Utils::openQuestion;
using Utils::sidebarListStyleSheet;

} // namespace Internal
} // namespace Pexaro
