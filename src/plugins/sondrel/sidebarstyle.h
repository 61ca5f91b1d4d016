#pragma once

class QAbstractItemView;
class QMessageBox;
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
// Cancel (Cancel on Escape), a child of the panel. The caller connects its
// finished(int) and opens it without blocking.
QMessageBox *createQuestion(QWidget *parent, QString const &title, QString const &text);

} // namespace Internal
} // namespace Sondrel
