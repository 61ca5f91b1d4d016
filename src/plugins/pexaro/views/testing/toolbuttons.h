#pragma once

// What a tool button shows, as the user sees it.

class QToolBar;
class QString;

namespace ViewsTesting {

// The number of pixels of the first `leftColumns` columns of the button
// that shows the action named `text` on the bar which differ from the same
// button drawn without its text: 0 when the text keeps clear of whatever
// the button draws at its left (an arrow of its border image). -1 when the
// bar has no such button.
int textOverLeftColumns(QToolBar *bar, QString const &text, int leftColumns);

} // namespace ViewsTesting
