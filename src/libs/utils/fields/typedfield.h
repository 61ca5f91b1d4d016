#pragma once

#include <utils/utils_global.h>

#include <QBrush>
#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QVariant>

class QAbstractSpinBox;
class QLineEdit;
class QWidget;

namespace Utils {

class TypedFieldValidator;

// One typed field under the one rule: the text stays exactly as typed, and
// a text the field does not take is refused with the reason in words under
// the field (a short red line, shown while the text is refused). The field
// takes nothing while it refuses: a line edit finishes no edit, a spin box
// keeps the value it had before the typing began, and the form asks
// allAccepted() before its OK, Apply, Next or Finish.
//
// A spin box keeps its own range and decimals as the rule, but never drops
// a key nor puts a number back over the text ("99999" in a box up to 1000
// stays "99999", refused, rather than becoming "999").
class UTILS_EXPORT TypedField : public QObject
{
    Q_OBJECT

public:
    // Puts the rule on the line edit (again, when a form changes its rule)
    // and shows its refusal under it. The field's maximum length goes: the
    // rule says so instead, in words.
    static TypedField *check(QLineEdit *field, TypedFieldValidator *rule);
    // The same, for a form that already says beside the field why its text
    // is refused, in the label given (its text and visibility stay the
    // form's).
    static TypedField *check(QLineEdit *field, TypedFieldValidator *rule, QLabel *shownBy);
    // The spin box keeps what is typed into it.
    static TypedField *check(QAbstractSpinBox *field);
    // Every spin box under the widget (its own included).
    static void checkSpinBoxes(QWidget *root);
    // Keeps room in the form for a reason that can lie nowhere beside its
    // field, under the form's fields and above its buttons. Dialogs, pop-ups
    // and wizard pages are given it as they first show; a form that takes
    // its size before (a pop-up sized to its content) asks for it itself.
    static void keepReasonRoom(QWidget *form);

    // The field's watch; null when it has none.
    static TypedField *of(QWidget const *field);
    // Why the field refuses its text; empty when it takes it or is no
    // typed field.
    static QString refusal(QWidget const *field);
    // The first refusal among the typed fields under the widget that are
    // shown with it, enabled and editable; empty when all take their text.
    static QString firstRefusal(QWidget const *root);
    static bool allAccepted(QWidget const *root) { return firstRefusal(root).isEmpty(); }

    QWidget *field() const { return m_field; }
    // Why the text is refused; empty when taken, or when the field is
    // disabled or read-only (nothing typed counts there).
    QString refusal() const;
    bool isAccepted() const { return refusal().isEmpty(); }
    // The line under the field that says why.
    QLabel *reasonLabel() const { return m_reason; }

public slots:
    // Checks the text again (a rule that depends on other fields).
    void recheck();

signals:
    // The field went from taking its text to refusing it or back.
    void acceptedChanged(bool accepted);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit TypedField(QWidget *field, QLabel *shownBy = nullptr);
    void floatReason();
    void sayReasonWhenTyped(QString const &refused);
    QString textRefusal() const;
    void spinBoxEdited();
    void keepTypedTextWhileHidden();
    void restoreTypedTextAfterShow();
    void takeRuleValue();
    void showWhetherEditable();

    QLineEdit *lineEdit() const;
    QAbstractSpinBox *spinBox() const;

    QPointer<QWidget> m_field;
    QPointer<QLabel> m_reason;
    QVariant m_committed;
    QString m_limitTip;
    bool m_accepted = true;
    bool m_ownsReason = true;
    bool m_restoring = false;
    // The field's own base colour while it takes typing; a read-only field
    // is drawn on the window's colour instead, so that it does not look
    // like one that takes typing.
    QBrush m_editableBase;
    bool m_readOnlyLook = false;
    // A spin box's refused text while the box is out of sight.
    struct HiddenText
    {
        bool kept = false;
        QString text;
        int position = 0;
        QVariant committed;
    };
    HiddenText m_hidden;
};

} // namespace Utils
