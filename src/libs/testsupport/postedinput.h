#pragma once

// Input as the window system hands it over: queued behind whatever the
// window's thread has still to do, so a modal box refuses it and a busy
// thread would take it late.

#include <qpa/qwindowsysteminterface.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QPoint>
#include <QWidget>
#include <QWindow>

namespace TestSupport {

// A left click at the centre of `target`.
inline void postClick(QWidget *target)
{
    QWidget *const top = target->window();
    QWindow *const handle = top->windowHandle();
    QPoint const local = target->mapTo(top, target->rect().center());
    QPoint const global = target->mapToGlobal(target->rect().center());
    QWindowSystemInterface::handleMouseEvent(handle, local, global, Qt::LeftButton, Qt::LeftButton,
                                             QEvent::MouseButtonPress);
    QWindowSystemInterface::handleMouseEvent(handle, local, global, Qt::NoButton, Qt::LeftButton,
                                             QEvent::MouseButtonRelease);
}

// Hands over every input posted so far and what it set off on the window's
// thread, at once: what is still not done then was refused, not delayed.
inline void deliverPostedInput()
{
    QWindowSystemInterface::flushWindowSystemEvents(QEventLoop::AllEvents);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// A key pressed and let go on the window of `widget`.
inline void postKey(QWidget *widget, int key)
{
    QWindow *const handle = widget->window()->windowHandle();
    QWindowSystemInterface::handleKeyEvent(handle, QEvent::KeyPress, key, Qt::NoModifier);
    QWindowSystemInterface::handleKeyEvent(handle, QEvent::KeyRelease, key, Qt::NoModifier);
}

} // namespace TestSupport
