/*
 * Measures how far a button's text reaches into its left columns by drawing the button twice, once
 * as it stands and once as a textless twin, and counting the pixels that differ.
 */
#include "toolbuttons.h"

#include <QAction>
#include <QImage>
#include <QToolBar>
#include <QToolButton>

namespace ViewsTesting {

namespace {

QToolButton *buttonFor(QToolBar *bar, QString const &text)
{
    QToolButton *button = nullptr;
    for (QAction *action : bar->actions()) {
        if (action->text() == text)
            button = qobject_cast<QToolButton *>(bar->widgetForAction(action));
    }
    return button;
}

} // namespace

int textOverLeftColumns(QToolBar *bar, QString const &text, int leftColumns)
{
    QToolButton *button = buttonFor(bar, text);
    if (!button)
        return -1;
    QImage const shown = button->grab().toImage();
    // The same button, style and size, without a text.
    QToolButton bare;
    // Whatever shapes the drawing is copied, so that only the missing text can account for a
    // difference.
    bare.setStyleSheet(button->styleSheet());
    bare.setFont(button->font());
    bare.setToolButtonStyle(button->toolButtonStyle());
    bare.setAutoRaise(button->autoRaise());
    bare.setFixedSize(button->size());
    bare.ensurePolished();
    QImage const empty = bare.grab().toImage();
    int differing = 0;
    for (int y = 0; y < qMin(shown.height(), empty.height()); ++y) {
        // The bounds stop at the smaller image, and each comparison adds 1 or 0.
        for (int x = 0; x < qMin(leftColumns, qMin(shown.width(), empty.width())); ++x)
            differing += shown.pixel(x, y) != empty.pixel(x, y);
    }
    return differing;
}

} // namespace ViewsTesting
