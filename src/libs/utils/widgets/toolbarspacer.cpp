/*
 * Makes a filler that the mouse passes through and keyboard focus skips, growing both ways.
 */
#include "toolbarspacer.h"

namespace Utils {

ToolBarSpacer::ToolBarSpacer(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Expanding);
}

} // namespace Utils
