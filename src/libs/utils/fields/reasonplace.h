#pragma once

#include <utils/utils_global.h>

#include <QList>
#include <QRect>
#include <QString>

class QLabel;
class QWidget;

namespace Utils {
namespace Internal {

// Where a refused field's reason may lie in its window: inside it, over no
// input or button a user may need next (fields, boxes, lists, buttons, tabs,
// other reasons) nor over the field itself, and high enough for its whole
// text. Just under the field, or above it, or beside it when there is room
// there (the reason as it is); else, the reason led by the field's name
// since it no longer stands by it, at the left of the free band across the
// window nearest the field that is as high as the room a form keeps for a
// reason (in a form, that room): the same place whatever the reason says;
// else in the nearest free room of the window.
class UTILS_EXPORT ReasonPlace
{
public:
    // The line is measured with each text it may show (it is given that
    // text while the place is looked for).
    ReasonPlace(QWidget *host, QWidget *field, QLabel *line);

    // Finds the place for the reason; the line then holds the text to show.
    // False when the window has no free room for it: then it lies under
    // the field, over what is there.
    bool find(QString const &reason);

    QRect place() const { return m_place; }

    // The name a user reads beside the field (its label, without the
    // shortcut mark and the colon); empty when it has none.
    static QString fieldName(QWidget const *field);
    // The part of the widget in sight in its window, in the window's
    // coordinates (cut by every widget that holds it).
    static QRect shownArea(QWidget const *widget);
    // Room kept free for a reason in the field's form (a dialog, a pop-up
    // or a wizard page, before it first shows): two lines under its fields and above
    // its buttons, where a reason lies when no room is free beside the
    // field. Kept once per form; nothing is done for a form already shown
    // (it would grow) or for another kind of window (a main window's pane
    // has room of its own).
    static void keepRoom(QWidget *field);
    // The same room kept in the form given, for a form that takes its size
    // before its window first shows (a pop-up sized to its content).
    static void keepRoomIn(QWidget *form);
    // The height of that room in the form: three lines of a reason and its
    // frame.
    static int roomHeight(QWidget const *form);
    // The inputs and buttons a user may reach in the window, each as the
    // part of it in sight: fields, boxes, lists, buttons, sliders, tab
    // bars, and the reasons shown when asked, but the one given.
    static QList<QRect> inputsOf(QWidget const *window, QWidget const *but, bool reasons);

private:
    bool isFree(QRect const &area) const;
    int heightFor(int width) const;
    int naturalWidth() const;
    bool besideField();
    bool inRoomAcross();
    bool inFreeRoom();
    QList<int> rowsNearField(int height) const;
    bool tryAt(int x, int y);

    QWidget *m_host;
    QWidget *m_field;
    QLabel *m_line;
    QRect m_fieldArea;
    QList<QRect> m_inputs;
    QRect m_place;
    int m_margin = 2;
};

} // namespace Internal
} // namespace Utils
