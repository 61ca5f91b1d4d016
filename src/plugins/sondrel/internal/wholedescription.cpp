#include "wholedescription.h"

#include <utils/fields/floatingreason.h>

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QWidget>

namespace Sondrel {
namespace Internal {

WholeDescription *WholeDescription::of(QLabel *description, QWidget *field)
{
    if (auto *made
        = description->findChild<WholeDescription *>(QString(), Qt::FindDirectChildrenOnly))
        return made;
    return new WholeDescription(description, field);
}

WholeDescription::WholeDescription(QLabel *description, QWidget *field)
    : QObject(description)
    , m_description(description)
{
    setObjectName(QStringLiteral("wholeDescription"));
    // Drawn as a typed field's reason is, so that a form says a refusal
    // one way.
    m_line = Utils::Internal::FloatingReason::newLine();
    m_reason = new Utils::Internal::FloatingReason(field, m_line, this);
    description->installEventFilter(this);
}

void WholeDescription::say(QString const &refusal)
{
    m_refusal = refusal;
    update();
}

void WholeDescription::update()
{
    if (!m_description || !m_line)
        return;
    bool const cut = !m_refusal.isEmpty() && m_description->text() == m_refusal
        && QFontMetrics(m_description->font()).horizontalAdvance(m_refusal)
            > m_description->contentsRect().width();
    if (cut)
        m_reason->setReason(m_refusal);
    m_reason->setSaid(cut);
}

bool WholeDescription::eventFilter(QObject *watched, QEvent *event)
{
    // The line is this one's parent: compared as the object it is, since its
    // events go on while it is destroyed, when it is no label any more.
    if ((event->type() == QEvent::Resize || event->type() == QEvent::Show) && watched == parent())
        update();
    return false;
}

} // namespace Internal
} // namespace Sondrel
