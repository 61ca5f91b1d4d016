#pragma once

#include <QString>

class QAction;
class QObject;

namespace Application {
namespace Kinds {

// The action of a measurement type, owned by it: the kind's icon (none for
// an empty path) and text, its shortcut (none for an empty text, else a
// two-stroke one such as "Ctrl+M, 3") and as tool tip the tool-tip text
// with the shortcut appended.
QAction *createTypeAction(QObject *type, QString const &icon, QString const &text,
                          QString const &shortcut, QString const &toolTip);

} // namespace Kinds
} // namespace Application
