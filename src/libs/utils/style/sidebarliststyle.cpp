/*
 * Gives an item view the shared sidebar look by combining a fixed style sheet with the view
 * settings that the sheet cannot express. The sheet replaces one set on the view earlier.
 */
#include "sidebarliststyle.h"

#include <QAbstractItemView>
#include <QString>

namespace Utils {

QString sidebarListStyleSheet()
{
    return QStringLiteral(
        "QAbstractItemView { alternate-background-color: #EEEEEE; }"
        "QAbstractItemView::item:selected { border: 1px solid #6a6ea9; color: white;"
        " background: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #499DF5, stop: 1 "
        "#1E90FF); }"
        "QAbstractItemView::item:selected:!active { background: qlineargradient(x1: 0, y1: 0, "
        "x2: 0, y2: 1, stop: 0 #CAE1FF, stop: 1 #88ACE0); }"
        "QAbstractItemView::item:hover { background: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, "
        "stop: 0 #F0F8FF, stop: 1 #CAE1FF); }");
}

void applySidebarListStyle(QAbstractItemView *view)
{
    view->setStyleSheet(sidebarListStyleSheet());
    // Without this switch the sheet's alternate-background-color has no effect, because the view
    // would paint all rows alike.
    view->setAlternatingRowColors(true);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setAttribute(Qt::WA_MacShowFocusRect, false);
}

} // namespace Utils
