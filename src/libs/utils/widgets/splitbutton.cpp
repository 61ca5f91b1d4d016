/*
 * Splits a push button with a menu into a click area and a menu strip at the right. Without a
 * menu, keys and mouse presses go to QPushButton unchanged.
 */
#include "splitbutton.h"

#include <QFrame>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

SplitButton::SplitButton(QWidget *parent)
    : QPushButton(parent)
{ }

void SplitButton::setMenu(QMenu *menu)
{
    // Created once and reused for later menus. At a width of 100 it spans x = 82 to 84, just left
    // of the menu strip.
    if (menu && !m_separator) {
        m_separator = new QFrame(this);
        m_separator->setFrameShape(QFrame::VLine);
        m_separator->setFrameShadow(QFrame::Sunken);
        m_separator->setGeometry(
            QRect(QPoint(width() - 18, 4), QPoint(width() - 16, height() - 5)));
        m_separator->show();
    }
    QPushButton::setMenu(menu);
}

void SplitButton::resizeEvent(QResizeEvent *event)
{
    if (menu() && m_separator)
        m_separator->setGeometry(
            QRect(QPoint(width() - 18, 4), QPoint(width() - 16, height() - 5)));
    QPushButton::resizeEvent(event);
}

void SplitButton::keyPressEvent(QKeyEvent *event)
{
    if (menu()) {
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Emitted directly, so the button is not shown pressed.
            emit clicked(false);
            return;
        case Qt::Key_Up:
        case Qt::Key_Down:
            showMenu();
            return;
        default:
            break;
        }
    }
    QPushButton::keyPressEvent(event);
}

void SplitButton::mousePressEvent(QMouseEvent *event)
{
    if (!menu()) {
        QPushButton::mousePressEvent(event);
        return;
    }
    // At a width of 100, x = 84 is still the button and 85 to 99 opens the menu. The base handler
    // is skipped because QPushButton would open the menu on a press anywhere.
    if (width() - event->pos().x() > 15) {
        // The button part: put it down so that the release clicks it.
        setDown(true);
        return;
    }
    showMenu();
}
