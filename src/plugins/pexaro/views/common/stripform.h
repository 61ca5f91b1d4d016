#pragma once

#include "../viewsnamespace.h"

class QBoxLayout;
class QWidget;

namespace Utils {
class ToolBarWidget;
}

namespace PEXARO_VIEWS_NAMESPACE {
namespace Internal {

// Puts a form made from a designer file under a titled strip's tool bar as
// if it had been made on the strip itself: the widgets of the form's layout
// become the strip's children and the layout (a box layout, with the
// spacing and margins the form gives it) the strip's content. The form is
// made on `holder`, a child of the strip, which is left empty and without
// a layout. `content`, when given, is the layout that takes the form's
// items (else a box layout of the form's direction).
void putFormUnderStrip(Utils::ToolBarWidget *strip, QWidget *holder, QBoxLayout *content = nullptr);

} // namespace Internal
} // namespace PEXARO_VIEWS_NAMESPACE
