/*
 * Spreads a dotted address over four line edits and moves the focus between them from the
 * keyboard. eventFilter() sees each key press before the octet does: it ends some keys itself,
 * moves on others, and emits signalTextChanged for those that may alter the text.
 * slotTextChanged() then runs from the event queue, when the octet holds its new text, and goes to
 * the next octet if this one is complete.
 */
#include "ipctrl.h"
#include "typedfield.h"
#include "typedfieldvalidator.h"
#include "ui_ipctrl.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

IPCtrl::IPCtrl(QWidget *parent)
    : QFrame(parent)
{
    ::Ui::IPCtrl form;
    form.setupUi(this);
    m_lineEdits[0] = form.lineEditOctet0;
    m_lineEdits[1] = form.lineEditOctet1;
    m_lineEdits[2] = form.lineEditOctet2;
    m_lineEdits[3] = form.lineEditOctet3;
    for (QLineEdit *edit : m_lineEdits) {
        // A form names no style hint: the octets are typed in a fixed pitch.
        QFont font = edit->font();
        font.setStyleHint(QFont::Monospace);
        font.setFixedPitch(true);
        edit->setFont(font);
        edit->installEventFilter(this);
        // An octet is 0 to 255; one typed beyond stays as typed, refused
        // with its reason under it.
        Utils::TypedField::check(edit, Utils::TypedFieldValidator::integer(0, 255, edit));
    }
    // Must stay queued: the signal is emitted before the octet receives the key. Called directly,
    // the slot would still see "25" while the 5 of "255" is being typed, and would not move on.
    connect(this, &IPCtrl::signalTextChanged, this, &IPCtrl::slotTextChanged, Qt::QueuedConnection);
}

QLineEdit *IPCtrl::octet(int index) const
{
    return index >= 0 && index < QTUTL_IP_SIZE ? m_lineEdits[index] : nullptr;
}

QString IPCtrl::address() const
{
    // Octets are joined as typed, refused or not; four empty ones give "...".
    QStringList parts;
    for (QLineEdit *edit : m_lineEdits)
        parts << edit->text();
    return parts.join(QLatin1Char('.'));
}

void IPCtrl::slotTextChanged(QLineEdit *edit)
{
    for (int i = 0; i != QTUTL_IP_SIZE; ++i) {
        if (edit != m_lineEdits[i])
            continue;
        // The cursor must stand at the end too, so correcting the first digit of "192" keeps the
        // focus where it is. A lone "0" also counts as complete.
        const bool full = edit->text().size() == 3 && edit->cursorPosition() == 3;
        if ((full || edit->text() == QLatin1String("0")) && i + 1 < QTUTL_IP_SIZE) {
            m_lineEdits[i + 1]->setFocus();
            m_lineEdits[i + 1]->selectAll();
        }
    }
}

bool IPCtrl::eventFilter(QObject *object, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto *keyEvent = static_cast<QKeyEvent *>(event);
    for (int i = 0; i != QTUTL_IP_SIZE; ++i) {
        QLineEdit *edit = m_lineEdits[i];
        if (edit != object)
            continue;
        switch (keyEvent->key()) {
        // The octet's rule never drops a key: the keys that move on, and a
        // 0 that the editor writes itself, end here instead of reaching the
        // octet as a second "0" or a ".".
        case Qt::Key_0:
            if (edit->text().isEmpty() || edit->text() == QLatin1String("0")) {
                edit->setText(QStringLiteral("0"));
                if (i != QTUTL_IP_SIZE - 1)
                    MoveNextLineEdit(i);
                emit signalTextChanged(edit);
                return true;
            }
            // After "10" the 0 goes on to the octet as usual; the queued slot then finds "100" and
            // moves on.
            emit signalTextChanged(edit);
            break;
        case Qt::Key_Comma:
        case Qt::Key_Period:
            if (i != QTUTL_IP_SIZE - 1)
                MoveNextLineEdit(i);
            // Ended in the last octet too, where there is nowhere to move, so no dot gets into the
            // text.
            return true;
        case Qt::Key_Backspace:
            // The key is not ended here: it still goes to this octet, not to the one that has just
            // taken the focus.
            if (edit->text().isEmpty() || edit->cursorPosition() == 0)
                MovePrevLineEdit(i);
            break;
        case Qt::Key_Left:
            if (edit->cursorPosition() == 0)
                MovePrevLineEdit(i);
            break;
        case Qt::Key_Right:
            if (edit->text().isEmpty() || edit->text().size() == edit->cursorPosition())
                MoveNextLineEdit(i);
            break;
        default:
            emit signalTextChanged(edit);
            break;
        }
    }
    return false;
}

void IPCtrl::MoveNextLineEdit(int i)
{
    if (i + 1 >= QTUTL_IP_SIZE)
        return;
    m_lineEdits[i + 1]->setFocus(Qt::OtherFocusReason);
    m_lineEdits[i + 1]->setCursorPosition(0);
    // With everything selected, the next digit typed replaces the old octet instead of adding to
    // it.
    m_lineEdits[i + 1]->selectAll();
}

void IPCtrl::MovePrevLineEdit(int i)
{
    if (i <= 0)
        return;
    // The cursor goes behind the last digit, so a repeated Backspace carries on deleting there.
    m_lineEdits[i - 1]->setFocus(Qt::OtherFocusReason);
    m_lineEdits[i - 1]->setCursorPosition(m_lineEdits[i - 1]->text().size());
}
