#pragma once

#include <functional>

class QAbstractItemView;
class QString;
class QWidget;

namespace Sondrel {
namespace Internal {

// The look every list of the sidebar shares: alternate rows, the blue
// selection gradient (paler while the view is inactive), the hover gradient,
// whole-row selection, no focus rectangle and no editing.
void applySidebarListStyle(QAbstractItemView *view);
QString sidebarListStyleSheet();

// The panels' questions: a window-modal sheet with the critical icon, OK and
// Cancel (Cancel on Escape), a child of the panel, opened without blocking;
// `answered` gets the button pressed (QMessageBox::Ok to go on).
void openQuestion(QWidget *parent, QString const &title, QString const &text,
                  std::function<void(int)> answered);

} // namespace Internal
} // namespace Sondrel
