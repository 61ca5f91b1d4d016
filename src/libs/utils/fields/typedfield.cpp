#include "typedfield.h"

#include "floatingreason.h"
#include "reasonplace.h"
#include "typedfieldvalidator.h"

#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

namespace Utils {

namespace {

QString fieldText(char const *text)
{
    return QCoreApplication::translate("Utils::TypedField", text);
}

// The number typed into a spin box, without the box's prefix and suffix.
QString fieldSpinBoxNumber(QAbstractSpinBox const *box)
{
    QString number = box->text();
    QString prefix;
    QString suffix;
    if (auto const *whole = qobject_cast<QSpinBox const *>(box)) {
        prefix = whole->prefix();
        suffix = whole->suffix();
    } else if (auto const *real = qobject_cast<QDoubleSpinBox const *>(box)) {
        prefix = real->prefix();
        suffix = real->suffix();
    }
    if (!prefix.isEmpty() && number.startsWith(prefix))
        number.remove(0, prefix.size());
    if (!suffix.isEmpty() && number.endsWith(suffix))
        number.chop(suffix.size());
    return number;
}

// A date or time typed into its box: read whole in the box's format, or
// refused with the format and an example. Nothing is read another way.
QString fieldDateRefusal(QDateTimeEdit const *box)
{
    QString const format = box->displayFormat();
    QDateTime const typed = box->locale().toDateTime(box->text().trimmed(), format);
    if (!typed.isValid())
        return fieldText("Not a date: write it like %1.")
            .arg(box->locale().toString(box->dateTime(), format));
    if (typed < box->minimumDateTime())
        return fieldText("Must be %1 or later.")
            .arg(box->locale().toString(box->minimumDateTime(), format));
    if (typed > box->maximumDateTime())
        return fieldText("Must be %1 or earlier.")
            .arg(box->locale().toString(box->maximumDateTime(), format));
    return QString();
}

// The number box's text is read by the rule, as a line edit's is; the box
// takes only what the rule took, and only when the box itself reads the
// same text as the same number.
QString fieldSpinBoxRefusal(QAbstractSpinBox const *box)
{
    if (!box->specialValueText().isEmpty() && box->text() == box->specialValueText())
        return QString();
    if (auto const *date = qobject_cast<QDateTimeEdit const *>(box))
        return fieldDateRefusal(date);
    double bottom = 0.0;
    double top = 0.0;
    int decimals = 0;
    if (auto const *whole = qobject_cast<QSpinBox const *>(box)) {
        bottom = whole->minimum();
        top = whole->maximum();
    } else if (auto const *real = qobject_cast<QDoubleSpinBox const *>(box)) {
        bottom = real->minimum();
        top = real->maximum();
        decimals = real->decimals();
    } else {
        QString copy = box->text();
        int position = copy.size();
        return box->validate(copy, position) == QValidator::Acceptable
            ? QString()
            : fieldText("Not a value this field takes.");
    }
    QString const number = fieldSpinBoxNumber(box);
    QString const refused = Numbers::TypedNumber::refusal(number, { bottom, top, decimals });
    if (!refused.isEmpty())
        return refused;
    QString copy = box->text();
    int position = copy.size();
    if (box->validate(copy, position) != QValidator::Acceptable)
        return fieldText("Type the number in plain digits.");
    return QString();
}

QLineEdit *fieldEditOf(QAbstractSpinBox *box)
{
    return box->findChild<QLineEdit *>(QString(), Qt::FindDirectChildrenOnly);
}

} // namespace

TypedField::TypedField(QWidget *field, QLabel *shownBy)
    : QObject(field)
    , m_field(field)
{
    setObjectName(QStringLiteral("typedField"));
    if (shownBy) {
        m_reason = shownBy;
        m_ownsReason = false;
        // The form's own line keeps its room while hidden: showing it moves
        // nothing.
        QSizePolicy kept = shownBy->sizePolicy();
        kept.setRetainSizeWhenHidden(true);
        shownBy->setSizePolicy(kept);
    } else {
        m_reason = FloatingReason::newLine();
        floatReason();
    }
    m_editableBase = field->palette().brush(QPalette::Active, QPalette::Base);
    field->installEventFilter(this);
    showWhetherEditable();
}

// A read-only field (a value the form fills, a box the user cannot change
// now) is drawn on the window's colour, an editable one on its own base:
// a white box that ignores every key looked like one to type into.
void TypedField::showWhetherEditable()
{
    bool const readOnly
        = (lineEdit() && lineEdit()->isReadOnly()) || (spinBox() && spinBox()->isReadOnly());
    if (!m_field || readOnly == m_readOnlyLook)
        return;
    m_readOnlyLook = readOnly;
    QPalette palette = m_field->palette();
    if (readOnly)
        m_editableBase = palette.brush(QPalette::Active, QPalette::Base);
    palette.setBrush(QPalette::Base,
                     readOnly ? palette.brush(QPalette::Active, QPalette::Window) : m_editableBase);
    m_field->setPalette(palette);
}

TypedField *TypedField::check(QLineEdit *field, TypedFieldValidator *rule)
{
    return check(field, rule, nullptr);
}

TypedField *TypedField::check(QLineEdit *field, TypedFieldValidator *rule, QLabel *shownBy)
{
    if (!field)
        return nullptr;
    TypedField *watch = of(field);
    if (!watch) {
        watch = new TypedField(field, shownBy);
        connect(field, &QLineEdit::textChanged, watch, &TypedField::recheck);
    }
    field->setMaxLength(32767);
    if (field->validator() != rule) {
        if (auto *before
            = qobject_cast<TypedFieldValidator *>(const_cast<QValidator *>(field->validator())))
            disconnect(before, nullptr, watch, nullptr);
        field->setValidator(rule);
        if (rule)
            connect(rule, &QValidator::changed, watch, &TypedField::recheck);
    }
    // The limit is shown before it is reached, in the field's tool tip
    // (unless the form gave the field one of its own).
    QString const limit = rule && rule->maximumLength() > 0
        ? fieldText("At most %1 characters.").arg(rule->maximumLength())
        : QString();
    if (field->toolTip().isEmpty() || field->toolTip() == watch->m_limitTip) {
        field->setToolTip(limit);
        watch->m_limitTip = limit;
    }
    watch->recheck();
    return watch;
}

TypedField *TypedField::check(QAbstractSpinBox *field)
{
    if (!field)
        return nullptr;
    if (TypedField *watch = of(field))
        return watch;
    QLineEdit *edit = fieldEditOf(field);
    if (!edit)
        return nullptr;
    // Shown and read in the one locale of typed numbers.
    field->setLocale(Numbers::TypedNumber::numberLocale());
    // The box reads its text when the edit ends (Enter, leaving it), not at
    // each key: its own reading of a text on the way ("1,5" as 15 while the
    // rule refuses it) never reaches the form as a value.
    field->setKeyboardTracking(false);
    auto *watch = new TypedField(field);
    watch->m_committed = field->property("value");
    // Every key reaches the text; whether the text is a value of the box is
    // the box's own question (asked in refusal()).
    edit->setValidator(
        TypedFieldValidator::custom([](QString const &) { return QString(); }, watch));
    connect(edit, &QLineEdit::textChanged, watch, &TypedField::recheck);
    connect(edit, &QLineEdit::textEdited, watch, &TypedField::spinBoxEdited);
    // The value to go back to: one the box took from the program or an
    // arrow (which set the text anew, so that it is no longer the user's),
    // or at the end of an edit.
    auto const programmed = [watch, edit] {
        if (!edit->isModified() && !watch->m_restoring)
            watch->m_committed = watch->spinBox()->property("value");
    };
    if (auto *whole = qobject_cast<QSpinBox *>(field))
        connect(whole, qOverload<int>(&QSpinBox::valueChanged), watch, programmed);
    else if (auto *real = qobject_cast<QDoubleSpinBox *>(field))
        connect(real, qOverload<double>(&QDoubleSpinBox::valueChanged), watch, programmed);
    connect(field, &QAbstractSpinBox::editingFinished, watch, [watch] {
        watch->takeRuleValue();
        watch->m_committed = watch->spinBox()->property("value");
        watch->recheck();
    });
    watch->recheck();
    return watch;
}

void TypedField::checkSpinBoxes(QWidget *root)
{
    if (!root)
        return;
    if (auto *box = qobject_cast<QAbstractSpinBox *>(root))
        check(box);
    for (QAbstractSpinBox *box : root->findChildren<QAbstractSpinBox *>())
        check(box);
}

void TypedField::keepReasonRoom(QWidget *form)
{
    if (form)
        Internal::ReasonPlace::keepRoomIn(form);
}

TypedField *TypedField::of(QWidget const *field)
{
    return field
        ? field->findChild<TypedField *>(QStringLiteral("typedField"), Qt::FindDirectChildrenOnly)
        : nullptr;
}

QString TypedField::refusal(QWidget const *field)
{
    TypedField const *watch = of(field);
    return watch ? watch->refusal() : QString();
}

QString TypedField::firstRefusal(QWidget const *root)
{
    if (!root)
        return QString();
    for (TypedField const *watch : root->findChildren<TypedField *>()) {
        QWidget const *field = watch->field();
        if (!field || (field != root && !field->isVisibleTo(root)))
            continue;
        QString const refused = watch->refusal();
        if (!refused.isEmpty())
            return refused;
    }
    return QString();
}

// The field as what it is; null while it is being destroyed (its own
// class is gone by then), so that nothing reaches a half-destroyed field.
QLineEdit *TypedField::lineEdit() const
{
    return qobject_cast<QLineEdit *>(m_field.data());
}

QAbstractSpinBox *TypedField::spinBox() const
{
    return qobject_cast<QAbstractSpinBox *>(m_field.data());
}

QString TypedField::textRefusal() const
{
    if (spinBox())
        return fieldSpinBoxRefusal(spinBox());
    if (!lineEdit())
        return QString();
    auto const *rule = qobject_cast<TypedFieldValidator const *>(lineEdit()->validator());
    return rule ? rule->refusal(lineEdit()->text()) : QString();
}

QString TypedField::refusal() const
{
    if (!m_field || !m_field->isEnabled())
        return QString();
    if ((lineEdit() && lineEdit()->isReadOnly()) || (spinBox() && spinBox()->isReadOnly()))
        return QString();
    return textRefusal();
}

void TypedField::recheck()
{
    if (!m_field || !m_reason || m_restoring)
        return;
    QString const refused = refusal();
    bool const accepted = refused.isEmpty();
    if (!m_ownsReason) {
        // The form shows the reason itself.
        if (accepted != m_accepted) {
            m_accepted = accepted;
            emit acceptedChanged(accepted);
        }
        return;
    }
    if (auto *floating = findChild<FloatingReason *>(QString(), Qt::FindDirectChildrenOnly))
        floating->setReason(refused);
    else if (m_reason->text() != refused)
        m_reason->setText(refused);
    sayReasonWhenTyped(refused);
    if (accepted != m_accepted) {
        m_accepted = accepted;
        emit acceptedChanged(accepted);
    }
}

// The line floats over the field's window, in no layout: a reason never
// changes the size or place of anything else there.
void TypedField::floatReason()
{
    new FloatingReason(m_field, m_reason, this);
}

// An empty field the user has not touched asks for nothing yet: its form
// simply cannot go on. Once typed into, or holding text, it says why.
void TypedField::sayReasonWhenTyped(QString const &refused)
{
    QLineEdit const *edit
        = lineEdit() ? lineEdit() : (spinBox() ? fieldEditOf(spinBox()) : nullptr);
    bool const said = !refused.isEmpty() && edit && (!edit->text().isEmpty() || edit->isModified());
    if (auto *floating = findChild<FloatingReason *>(QString(), Qt::FindDirectChildrenOnly))
        floating->setSaid(said);
}

bool TypedField::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_field)
        return false;
    switch (event->type()) {
    case QEvent::ReadOnlyChange:
        showWhetherEditable();
        recheck();
        break;
    case QEvent::EnabledChange:
        recheck();
        break;
    case QEvent::FocusIn:
        // Typing begins from the value shown now, whether the program set it
        // with its signals blocked or not.
        if (spinBox() && !m_restoring) {
            QLineEdit const *edit = fieldEditOf(spinBox());
            if (edit && !edit->isModified())
                m_committed = spinBox()->property("value");
        }
        break;
    case QEvent::FocusOut:
        // A spin box would put its value back over refused text: the text
        // stays, and only the text's own editor hears that focus went.
        if (spinBox() && !textRefusal().isEmpty()) {
            if (QLineEdit *edit = fieldEditOf(spinBox()))
                QCoreApplication::sendEvent(edit, event);
            return true;
        }
        break;
    case QEvent::Hide:
        // A spin box that goes out of sight (its panel or window hidden)
        // and back puts its value over refused text without a word, and the
        // reason would stand under a value it does not name: the text comes
        // back once the box is shown again.
        // Qt's own box reads its text as it hides, as if the edit had ended
        // ("1,5" as 15): a refused text never reaches the form that way, so
        // the box does not hear that it hid.
        if (spinBox() && !m_restoring && !textRefusal().isEmpty()) {
            keepTypedTextWhileHidden();
            return true;
        }
        break;
    case QEvent::Show:
        if (spinBox() && m_hidden.kept)
            restoreTypedTextAfterShow();
        break;
    case QEvent::KeyPress: {
        auto *keys = static_cast<QKeyEvent *>(event);
        int const key = keys->key();
        if (spinBox() && !textRefusal().isEmpty()
            && (key == Qt::Key_Return || key == Qt::Key_Enter))
            return true;
        // A date box edits one part of the date at a time and drops what
        // does not fit it: the text is typed as a whole instead, as in any
        // typed field, and read whole by the rule.
        bool const typing = !keys->text().isEmpty() && keys->text().at(0).isPrint();
        bool const erasing = key == Qt::Key_Backspace || key == Qt::Key_Delete;
        if (qobject_cast<QDateTimeEdit *>(m_field.data())
            && (typing || erasing || keys->matches(QKeySequence::SelectAll))) {
            if (QLineEdit *edit = fieldEditOf(spinBox()))
                QCoreApplication::sendEvent(edit, event);
            return true;
        }
        break;
    }
    default:
        break;
    }
    return false;
}

void TypedField::keepTypedTextWhileHidden()
{
    QLineEdit const *edit = fieldEditOf(spinBox());
    if (!edit)
        return;
    m_hidden = { true, edit->text(), edit->cursorPosition(), m_committed };
}

void TypedField::restoreTypedTextAfterShow()
{
    // The box writes its value into the text as it is shown: the typed text
    // goes back after that.
    QMetaObject::invokeMethod(
        this,
        [this] {
            HiddenText const hidden = m_hidden;
            m_hidden = HiddenText();
            QLineEdit *edit = spinBox() ? fieldEditOf(spinBox()) : nullptr;
            if (!hidden.kept || !edit || edit->text() == hidden.text)
                return;
            m_restoring = true;
            spinBox()->setProperty("value", hidden.committed);
            m_committed = hidden.committed;
            edit->setText(hidden.text);
            edit->setCursorPosition(hidden.position);
            edit->setModified(true);
            m_restoring = false;
            recheck();
        },
        Qt::QueuedConnection);
}

// A number box takes the number the rule read from its text (the box's own
// reading of a text the rule takes is the same number; this makes it so).
void TypedField::takeRuleValue()
{
    QAbstractSpinBox *box = spinBox();
    if (!box || m_restoring || !textRefusal().isEmpty()
        || (!box->specialValueText().isEmpty() && box->text() == box->specialValueText()))
        return;
    if (!qobject_cast<QSpinBox *>(box) && !qobject_cast<QDoubleSpinBox *>(box))
        return;
    double const value = Numbers::TypedNumber::read(fieldSpinBoxNumber(box)).value;
    if (box->property("value").toDouble() != value)
        box->setProperty("value", value);
}

// Typing that turns a spin box's text into one it refuses puts back the
// value it had before the typing began: the digits typed on the way ("1",
// "15", "150" towards "1500") are not what the user asked for.
void TypedField::spinBoxEdited()
{
    if (!spinBox() || m_restoring || textRefusal().isEmpty())
        return;
    if (spinBox()->property("value") == m_committed)
        return;
    QLineEdit *edit = fieldEditOf(spinBox());
    QString const typed = edit->text();
    int const position = edit->cursorPosition();
    m_restoring = true;
    spinBox()->setProperty("value", m_committed);
    edit->setText(typed);
    edit->setCursorPosition(position);
    edit->setModified(true);
    m_restoring = false;
    recheck();
}

} // namespace Utils
