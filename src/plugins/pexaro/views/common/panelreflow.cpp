#include "panelreflow.h"

#include <QEvent>
#include <QScrollArea>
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
    case QEvent::ParentChange:
        if (watched == m_splitter)
            findWindowArea();
        follow();
        break;
    case QEvent::Resize:
    case QEvent::LayoutRequest:
        follow();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void PanelReflow::findWindowArea()
{
    QScrollArea *area = nullptr;
    for (QWidget *up = m_splitter->parentWidget(); up && !area; up = up->parentWidget())
        area = qobject_cast<QScrollArea *>(up);
    if (area == m_area || !area || !area->widget())
        return;
    m_area = area;
    // The window's content changes its width when a part of it shows or
    // goes (the inspector), and the area its own when the window is resized.
    area->widget()->installEventFilter(this);
    area->viewport()->installEventFilter(this);
}

void PanelReflow::follow()
{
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
    // What the window's content would ask with the parts side by side: what
    // it asks now, with the width this view asks now put back by theirs.
    int least = beside;
    if (m_area && m_area->widget() && m_splitter->minimumWidth() > 0) {
        int const content
            = m_area->widget()->minimumSizeHint().width() - m_splitter->minimumWidth() + beside;
        if (content > m_area->maximumViewportSize().width())
            least = widest;
    }
    // Asked of the view's layout as an explicit minimum.
    if (m_splitter->minimumWidth() != least)
        m_splitter->setMinimumWidth(least);
    Qt::Orientation const fits = m_splitter->width() >= beside ? Qt::Horizontal : Qt::Vertical;
    if (m_splitter->orientation() != fits)
        m_splitter->setOrientation(fits);
    m_following = false;
}

} // namespace Internal
} // namespace PEXARO_VIEWS_NAMESPACE
