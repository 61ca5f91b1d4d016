/*
 * Runs a callback once a window is exposed. If there is nothing to wait for, the call is queued at
 * once; otherwise a helper owned by the window filters its handle's events, queues the callback on
 * exposure and deletes itself.
 */
#include "whenexposed.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace Utils {

WhenExposed::WhenExposed(QWidget *window, QWindow *handle, std::function<void()> call)
    : QObject(window)
    , m_window(window)
    , m_call(std::move(call))
{
    setObjectName(QStringLiteral("WhenExposed"));
    handle->installEventFilter(this);
}

void WhenExposed::call(QWidget *window, std::function<void()> call)
{
    if (!window || !call)
        return;
    QWindow *handle = window->windowHandle();
    if (!handle || handle->isExposed()) {
        // With the window as context, the timer is dropped if the window dies first.
        QTimer::singleShot(0, window, std::move(call));
        return;
    }
    new WhenExposed(window, handle, std::move(call));
}

bool WhenExposed::eventFilter(QObject *watched, QEvent *event)
{
    auto *handle = qobject_cast<QWindow *>(watched);
    if (event->type() == QEvent::Expose && handle && handle->isExposed() && m_call) {
        handle->removeEventFilter(this);
        // After the event: the window takes its exposure first.
        if (m_window)
            QTimer::singleShot(0, m_window, std::move(m_call));
        // A moved-from function may still hold something, so it is emptied explicitly.
        m_call = nullptr;
        deleteLater();
    }
    return QObject::eventFilter(watched, event);
}

} // namespace Utils
