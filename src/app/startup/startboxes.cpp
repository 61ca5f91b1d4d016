#include "startboxes.h"

#include <utils/widgets/whenexposed.h>

#include <QEvent>
#include <QWidget>

namespace Startup {

namespace {

char const startBoxesName[] = "StartBoxes";

StartBoxes *queueOf(QWidget *window)
{
    return window->findChild<StartBoxes *>(QLatin1String(startBoxesName),
                                           Qt::FindDirectChildrenOnly);
}

} // namespace

StartBoxes::StartBoxes(QWidget *window)
    : QObject(window)
    , m_window(window)
{
    setObjectName(QLatin1String(startBoxesName));
    window->installEventFilter(this);
}

void StartBoxes::tell(QWidget *window, Utils::MessageBoxRequest const &box)
{
    if (!window)
        return;
    // One queue per window, so that the boxes come in the order asked.
    StartBoxes *boxes = queueOf(window);
    if (!boxes)
        boxes = new StartBoxes(window);
    boxes->m_boxes.append(box);
    if (window->isVisible())
        boxes->tellWhenExposed();
}

void StartBoxes::tellNow(QWidget *window)
{
    if (StartBoxes *boxes = window ? queueOf(window) : nullptr)
        boxes->tellAll();
}

bool StartBoxes::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::Show && !m_boxes.isEmpty())
        tellWhenExposed();
    return QObject::eventFilter(watched, event);
}

void StartBoxes::tellWhenExposed()
{
    if (m_asked || !m_window)
        return;
    m_asked = true;
    QPointer<StartBoxes> self(this);
    Utils::WhenExposed::call(m_window, [self] {
        if (self)
            self->tellAll();
    });
}

void StartBoxes::tellAll()
{
    // Each box waits for its answer; one asked meanwhile joins the queue.
    // The window may go while a box waits, and this queue with it.
    QPointer<StartBoxes> const self(this);
    while (self && m_window && !m_boxes.isEmpty()) {
        Utils::MessageBoxRequest const box = m_boxes.takeFirst();
        Utils::tell(m_window, box);
    }
    if (self)
        m_asked = false;
}

} // namespace Startup
