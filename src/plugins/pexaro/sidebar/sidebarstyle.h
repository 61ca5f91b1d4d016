#pragma once

#include <utils/style/sidebarliststyle.h>

namespace Pexaro {
namespace Internal {

// The sidebar lists' look and questions are the meter plug-in's.
using Sondrel::Internal::applySidebarListStyle;
using Sondrel::Internal::openQuestion;
using Sondrel::Internal::sidebarListStyleSheet;

} // namespace Internal
} // namespace Pexaro
