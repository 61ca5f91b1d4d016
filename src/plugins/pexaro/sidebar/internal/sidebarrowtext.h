#pragma once

#include <QString>

class QFont;

namespace Pexaro {
namespace Internal {

// What a row of the sidebar's lists of references and colour profiles
// shows, a bold name over a line of values, in the room the panel gives
// it: the name ends in an ellipsis where it is cut, and a row whose name or
// values are cut says both whole in its tool tip (a narrow sidebar showed
// "1. Illun" and values cut in the middle of a number, with no way to read
// them).
class SidebarRowText
{
public:
    // The name as it fits in `room` pixels of the font.
    static QString elidedName(QString const &name, QFont const &font, int room);
    // The row's whole name and values (rich text, drawn as a document with
    // `margin` pixels about it) for its tool tip when `room` pixels cut
    // either; empty when both show whole.
    static QString cutRowToolTip(QString const &name, QFont const &nameFont, QString const &values,
                                 int margin, int room);
};

} // namespace Internal
} // namespace Pexaro
