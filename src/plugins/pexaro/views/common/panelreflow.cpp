/*
 * Switches a splitter between side by side and stacked as its room changes. The event filter runs
 * follow() when the splitter is shown, resized or asked for a new layout, and passes the event on
 * in each case. follow() measures the parts that are not hidden and sets the splitter's minimum
 * width and orientation from them.
 */
#include "panelreflow.h"

#include <QEvent>
#include <QSplitter>

namespace PEXARO_VIEWS_NAMESPACE {
namespace Internal {

PanelReflow::PanelReflow(QSplitter *splitter)
    : QObject(splitter)
    , m_splitter(splitter)
{
    splitter->installEventFilter(this);
}

bool PanelReflow::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Resize:
    case QEvent::LayoutRequest:
        if (watched == m_splitter)
            follow();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void PanelReflow::follow()
{
    // The setters below can send the splitter events that lead back here; the flag ends such a
    // nested run at once.
    if (m_following || !m_splitter->isVisible())
        return;
    m_following = true;
    int beside = 0;
    int widest = 0;
    int shown = 0;
    for (int index = 0; index < m_splitter->count(); ++index) {
        QWidget const *part = m_splitter->widget(index);
        if (part->isHidden())
            continue;
        int const least = part->minimumSizeHint().expandedTo(part->minimumSize()).width();
        beside += least;
        widest = qMax(widest, least);
        ++shown;
    }
    beside += m_splitter->handleWidth() * qMax(0, shown - 1);
    // Asked of the view's layout as an explicit minimum.
    if (m_splitter->minimumWidth() != widest)
        m_splitter->setMinimumWidth(widest);
    // Parts needing 300 and 200 with a 5 pixel handle take 505 side by side, so a splitter 400
    // wide stacks them, while its minimum width is 300.
    Qt::Orientation const fits = m_splitter->width() >= beside ? Qt::Horizontal : Qt::Vertical;
    if (m_splitter->orientation() != fits)
        m_splitter->setOrientation(fits);
    m_following = false;
}

} // namespace Internal
} // namespace PEXARO_VIEWS_NAMESPACE
