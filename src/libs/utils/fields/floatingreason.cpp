/*
 * Keeps a label and a red frame in step with a field's position and visibility. setReason() and
 * setSaid() record state and call update(), which decides whether to show, lets place() fetch a
 * rectangle from ReasonPlace, and has follow() hang event filters on the widgets above the field.
 * Through those filters, later moves, resizes, shows and hides come back by eventFilter() to
 * update(). The widgets are held in QPointers, as they can be destroyed before this object, hence
 * the null checks.
 */
#include "floatingreason.h"

#include "reasonplace.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QHelpEvent>
#include <QLabel>
#include <QToolTip>
#include <QWidget>

namespace Utils {

FloatingReason::FloatingReason(QWidget *field, QLabel *line, QObject *parent)
    : QObject(parent)
    , m_field(field)
    , m_line(line)
{
    setObjectName(QStringLiteral("floatingReason"));
    // Parked on the field, hidden, until it is first said: then it goes to
    // the field's window.
    line->setParent(field);
    line->setAttribute(Qt::WA_TransparentForMouseEvents);
    line->setAutoFillBackground(true);
    line->setFocusPolicy(Qt::NoFocus);
    line->hide();
    field->installEventFilter(this);
    watchWindow();
}

// The field's window is watched for its polishing, when it is laid out for
// its first showing: room for a reason is kept in its form then (not while
// a layout measures the field, nor once it shows and would grow).
void FloatingReason::watchWindow()
{
    QWidget *window = m_field ? m_field->window() : nullptr;
    if (window == m_window)
        return;
    if (m_window)
        m_window->removeEventFilter(this);
    // A field that is its own window has no form to keep room in; a later ParentChange of the
    // field leads back here.
    m_window = window != m_field ? window : nullptr;
    if (!m_window)
        return;
    // A window already polished gets no further Polish event to wait for, so the room is asked for
    // at once; keepRoomIn() itself declines a form that is visible.
    if (m_window->testAttribute(Qt::WA_WState_Polished))
        Internal::ReasonPlace::keepRoom(m_field);
    else
        m_window->installEventFilter(this);
}

QLabel *FloatingReason::newLine()
{
    auto *line = new QLabel;
    line->setObjectName(QStringLiteral("typedFieldReason"));
    line->setStyleSheet(
        QStringLiteral("QLabel { color: rgb(196, 0, 0); background-color: palette(base); "
                       "border: 1px solid rgb(196, 0, 0); }"));
    line->setContentsMargins(2, 0, 2, 0);
    line->setTextFormat(Qt::PlainText);
    line->setWordWrap(true);
    return line;
}

FloatingReason::~FloatingReason()
{
    // An empty chain takes the filter off every ancestor still alive.
    follow(false);
    if (m_field)
        m_field->removeEventFilter(this);
    if (m_window)
        m_window->removeEventFilter(this);
    // The line and the frame live in the window, which may outlive the
    // field.
    delete m_line.data();
    delete m_frame.data();
}

void FloatingReason::setReason(QString const &reason)
{
    // The line may hold more than the reason, since ReasonPlace::find() can put the field's name
    // in front: "Port: Too large" still counts as showing "Too large", and nothing is laid out
    // again.
    if (m_reason == reason && m_line && m_line->text().endsWith(reason))
        return;
    m_reason = reason;
    if (m_line)
        m_line->setText(reason);
    update();
}

void FloatingReason::setSaid(bool said)
{
    m_said = said;
    update();
}

// Shown while said and the field is in sight (not hidden, not scrolled out
// of its view), placed anew each time.
void FloatingReason::update()
{
    if (!m_line || !m_field || m_updating)
        return;
    // Stops re-entry: an event that the steps below send through eventFilter() would otherwise
    // start update() again in the middle of its work.
    m_updating = true;
    bool const shown = m_said && m_field->isVisible() && !m_field->visibleRegion().isEmpty();
    // Follows while said, not while shown: a field hidden on another tab page must still be heard
    // when it comes back into sight.
    follow(m_said);
    if (shown)
        place();
    // isVisibleTo() asks whether the line itself is hidden, whatever the state of its window, so
    // setVisible() runs only on a real change.
    if (m_line->isVisibleTo(m_line->parentWidget()) != shown)
        m_line->setVisible(shown);
    if (m_frame && m_frame->isVisibleTo(m_frame->parentWidget()) != shown)
        m_frame->setVisible(shown);
    if (shown) {
        // The frame goes up first so that the line ends above it where the two overlap.
        if (m_frame)
            m_frame->raise();
        m_line->raise();
    }
    m_updating = false;
}

void FloatingReason::place()
{
    QWidget *host = m_field->window();
    if (m_line->parentWidget() != host) {
        // setParent() hides a widget, so the state is read before the move and put back after it.
        bool const visible = m_line->isVisibleTo(m_line->parentWidget());
        m_line->setParent(host);
        m_line->setVisible(visible);
    }
    if (host == m_field)
        return;
    // A caller may have written the text straight into the line; it is taken over before find()
    // rewrites the line, perhaps with the name in front.
    if (m_reason.isEmpty())
        m_reason = m_line->text();
    Internal::ReasonPlace where(host, m_field, m_line);
    where.find(m_reason);
    m_line->setGeometry(where.place());
    if (!m_frame) {
        auto *frame = new QFrame(host);
        frame->setObjectName(QStringLiteral("typedFieldFrame"));
        frame->setAttribute(Qt::WA_TransparentForMouseEvents);
        frame->setFocusPolicy(Qt::NoFocus);
        frame->setStyleSheet(QStringLiteral(
            "QFrame { border: 1px solid rgb(196, 0, 0); background: transparent; }"));
        m_frame = frame;
    } else if (m_frame->parentWidget() != host) {
        m_frame->setParent(host);
    }
    // Only the part of the field in sight is framed, so the frame does not run past the edge of a
    // scroll area.
    m_frame->setGeometry(Internal::ReasonPlace::shownArea(m_field));
}

// The ancestors are heard only while the text is said.
void FloatingReason::follow(bool follow)
{
    // The chain runs from the field's parent up to and including its window. The field is left out
    // because the constructor already filters it. Comparing the old chain with the new one touches
    // only widgets that left or joined, so a call with nothing changed installs and removes
    // nothing.
    QList<QPointer<QWidget>> chain;
    for (QWidget *up = follow && m_field ? m_field->parentWidget() : nullptr; up;
         up = up->parentWidget()) {
        chain << up;
        if (up->isWindow())
            break;
    }
    for (QPointer<QWidget> const &was : qAsConst(m_ancestors))
        if (was && !chain.contains(was))
            was->removeEventFilter(this);
    for (QPointer<QWidget> const &up : qAsConst(chain))
        if (!m_ancestors.contains(up))
            up->installEventFilter(this);
    m_ancestors = chain;
}

bool FloatingReason::showToolTip(QEvent *event)
{
    if (!m_said || !m_line || m_reason.isEmpty())
        return false;
    auto *help = static_cast<QHelpEvent *>(event);
    QString const own = m_field->toolTip();
    QToolTip::showText(help->globalPos(),
                       own.isEmpty() ? m_reason : own + QLatin1Char('\n') + m_reason, m_field);
    // True ends the event here; otherwise the field would go on to handle it and show its own tool
    // tip without the reason.
    return true;
}

bool FloatingReason::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Polish:
        if (watched == m_window && m_field)
            Internal::ReasonPlace::keepRoom(m_field);
        break;
    case QEvent::ToolTip:
        return watched == m_field && showToolTip(event);
    case QEvent::ParentChange:
        if (watched == m_field)
            watchWindow();
        // A line still visible though no longer said also needs the update, which hides it.
        if (m_said || (m_line && m_line->isVisible()))
            update();
        break;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
        if (m_said || (m_line && m_line->isVisible()))
            update();
        break;
    default:
        break;
    }
    return false;
}

} // namespace Utils
