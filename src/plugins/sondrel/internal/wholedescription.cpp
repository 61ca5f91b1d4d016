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
    m_line = Utils::FloatingReason::newLine();
    m_reason = new Utils::FloatingReason(field, m_line, this);
    description->installEventFilter(this);
    if (QWidget *form = description->parentWidget())
        form->installEventFilter(this);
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
    // Judged once the form is laid out, in sight: until then the line has
    // no width of its own.
    QWidget const *form = m_description->parentWidget();
    bool const cut = form && form->isVisible() && !m_refusal.isEmpty()
        && m_description->text() == m_refusal
        && QFontMetrics(m_description->font()).horizontalAdvance(m_refusal)
            > m_description->contentsRect().width();
    if (cut)
        m_reason->setReason(m_refusal);
    // A refusal the line would cut at the form's edge is not shown there at
    // all: the floating line says it whole. The line's room stays (its size
    // policy keeps it while hidden), so nothing moves.
    if (cut && !m_description->isHidden()) {
        m_hidden = true;
        m_description->hide();
    } else if (!cut && m_hidden) {
        m_hidden = false;
        m_description->show();
    }
    m_reason->setSaid(cut);
}

bool WholeDescription::eventFilter(QObject *watched, QEvent *event)
{
    // The line is this one's parent: compared as the object it is, since its
    // events go on while it is destroyed, when it is no label any more. A
    // hidden line hears no resize of its own: its form's, once laid out,
    // may give it the room for the whole refusal again. Judged after the
    // event, not inside it: the line is not hidden while it is being shown.
    bool const line = watched == parent();
    bool const form = m_description && watched == m_description->parentWidget();
    if (((event->type() == QEvent::Resize || event->type() == QEvent::Show) && line)
        || (event->type() == QEvent::Resize && form && m_hidden))
        QMetaObject::invokeMethod(this, &WholeDescription::update, Qt::QueuedConnection);
    return false;
}

} // namespace Internal
} // namespace Sondrel
