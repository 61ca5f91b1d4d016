#include "widthkeptwhole.h"

#include <QEvent>
#include <QWidget>

namespace Utils {

WidthKeptWhole::WidthKeptWhole(QWidget *part)
    : QObject(part)
    , m_part(part)
{
    setObjectName(QStringLiteral("WidthKeptWhole"));
}

void WidthKeptWhole::keep(QWidget *part)
{
    if (!part || part->findChild<WidthKeptWhole *>(QString(), Qt::FindDirectChildrenOnly))
        return;
    auto *kept = new WidthKeptWhole(part);
    if (part->isVisible())
        kept->take();
    else
        part->installEventFilter(kept);
}

// Measured as it first shows: polished then, with all it holds, and laid
// out under the window's style (measured before, its texts had other fonts).
void WidthKeptWhole::take()
{
    m_part->setMinimumWidth(qMax(m_part->minimumWidth(), m_part->sizeHint().width()));
}

bool WidthKeptWhole::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_part && event->type() == QEvent::Show) {
        m_part->removeEventFilter(this);
        take();
    }
    return QObject::eventFilter(watched, event);
}

} // namespace Utils
