#pragma once

#include <QString>

#include <memory>

class QFont;
class QTextDocument;

namespace Pexaro {
namespace Internal {

// What a row of the sidebar's lists of references and colour profiles
// shows, a bold name over lines of values, in the room the panel gives it:
// the name ends in an ellipsis where it is cut, a line of values shows the
// values that fit whole and ends in an ellipsis where it leaves some out,
// and a row whose name or values are cut says both whole in its tool tip (a
// narrow sidebar showed "1. Illun" and values cut in the middle of a
// number, with no way to read them).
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
    // The values (rich text: each value led by its bold name, values apart
    // by a space, lines apart by a break) as a document with `margin`
    // pixels about it that is at most `room` pixels wide: a line too wide
    // for it loses its last values, each whole, and ends in an ellipsis.
    static std::unique_ptr<QTextDocument> fittedValues(QString const &values, int margin, int room);
};

} // namespace Internal
} // namespace Pexaro
