#include "sizeholduntilexposed.h"

#include <QEvent>
#include <QLayout>
#include <QWidget>
#include <QWindow>

namespace Utils {

SizeHoldUntilExposed::SizeHoldUntilExposed(QWidget *window, QWindow *handle)
    : QObject(window)
    , m_window(window)
    , m_layout(window->layout())
{
    setObjectName(QStringLiteral("SizeHoldUntilExposed"));
    // The size the layout fixed stays fixed while the layout lays out
    // inside it: a change of the content resizes nothing.
    m_layout->setSizeConstraint(QLayout::SetNoConstraint);
    handle->installEventFilter(this);
    window->installEventFilter(this);
}

void SizeHoldUntilExposed::hold(QWidget *window)
{
    if (!window || !window->isWindow()
        || window->findChild<SizeHoldUntilExposed *>(QString(), Qt::FindDirectChildrenOnly))
        return;
    QWindow *handle = window->windowHandle();
    QLayout *layout = window->layout();
    if (!handle || handle->isExposed() || !layout
        || layout->sizeConstraint() != QLayout::SetFixedSize)
        return;
    new SizeHoldUntilExposed(window, handle);
}

bool SizeHoldUntilExposed::eventFilter(QObject *watched, QEvent *event)
{
    // Exposed: placed by the manager. Hidden first: it takes its content's
    // size before it is shown again.
    bool const exposed = event->type() == QEvent::Expose && qobject_cast<QWindow *>(watched)
        && static_cast<QWindow *>(watched)->isExposed();
    if (parent() && (exposed || (event->type() == QEvent::Hide && watched == m_window)))
        release();
    return false;
}

void SizeHoldUntilExposed::release()
{
    // Gone from the window at once: a show before the deferred delete holds
    // anew.
    setParent(nullptr);
    if (m_layout)
        m_layout->setSizeConstraint(QLayout::SetFixedSize);
    if (m_window && m_window->windowHandle())
        m_window->windowHandle()->removeEventFilter(this);
    if (m_window)
        m_window->removeEventFilter(this);
    deleteLater();
}

} // namespace Utils
