#pragma once

// Answers the questions and messages a test's actions ask through
// Utils::DialogSeam, without a real box: each is kept as it was asked and
// answered at once with the next answer set up, in order. Nested answers
// take over from the outer ones while they last.

#include <utils/dialogs/dialogseam.h>

#include <QCoreApplication>
#include <QList>
#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <utility>

namespace TestSupport {

class MessageBoxAnswers
{
public:
    // A box as it was asked and the answer it got.
    struct Asked
    {
        Utils::MessageBoxRequest box;
        QMessageBox::StandardButton answer = QMessageBox::NoButton;
        // The widget it was asked over (null when it has gone since), and
        // whether that took the user's clicks then: a box over a disabled
        // window cannot be answered.
        QPointer<QWidget> parent;
        bool parentEnabled = false;
    };

    // What a box with no answer set up gets.
    enum Unset {
        Declined, // NoButton, as a box closed without a button
        DefaultButton, // the default button it names (NoButton if none), as Return
        EscapeButton, // the Escape button it names (NoButton if none), as Escape
    };

    // Whether boxes opened beside a window are answered too (with the next
    // answer set up, from the event loop), left on the screen for the test
    // to look at as a user would, or held open (kept, not shown) until the
    // test answers them with answerWaiting(), as a user who reads the box
    // first and then presses a button.
    enum Opened { AnswerOpened, ShowOpened, HoldOpened };

    explicit MessageBoxAnswers(Unset unset = Declined, Opened opened = AnswerOpened)
        : m_previous(Utils::dialogSeam())
        , m_outer(current())
        , m_unset(unset)
    {
        current() = this;
        // Entries the test has replaced itself stay as they are.
        Utils::DialogSeam const defaults = Utils::defaultDialogSeam();
        Utils::DialogSeam &seam = Utils::dialogSeam();
        if (seam.messageBox == defaults.messageBox)
            seam.messageBox = &messageBox;
        if (opened == AnswerOpened && seam.openMessageBox == defaults.openMessageBox)
            seam.openMessageBox = &openMessageBox;
        // Held within answers that answer opened boxes too: held while
        // these live.
        if (opened == HoldOpened
            && (seam.openMessageBox == defaults.openMessageBox
                || seam.openMessageBox == &openMessageBox))
            seam.openMessageBox = &holdMessageBox;
    }

    ~MessageBoxAnswers()
    {
        current() = m_outer;
        Utils::dialogSeam() = m_previous;
    }

    MessageBoxAnswers(MessageBoxAnswers const &) = delete;
    MessageBoxAnswers &operator=(MessageBoxAnswers const &) = delete;

    // Answers the next box with `button` and keeps its text and title. A
    // box with no answer set up is kept and answered as the constructor
    // said (by default NoButton: a question declined).
    void answerNext(QMessageBox::StandardButton button, QString *text = nullptr,
                    QString *title = nullptr)
    {
        m_answers.append({ button, text, title });
    }

    // A box with no answer set up that offers `button` gets it (Yes to
    // every question, say); the others get what the constructor said.
    void answerUnsetWith(QMessageBox::StandardButton button) { m_unsetButton = button; }

    // Called with each box as it is asked, once its answer is chosen and
    // before the asking code gets it.
    void onAsked(std::function<void(Asked const &)> observer) { m_observer = std::move(observer); }

    // (A held box's entry in asked() keeps NoButton: its answer is the one
    // the test gives it.)
    // The boxes held open and not answered yet, first opened first, whose
    // parent is still there (a box goes with its parent, unanswered).
    QList<Asked> waiting() const
    {
        QList<Asked> open;
        for (Waiting const &each : m_waiting)
            if (each.asked.parent)
                open << each.asked;
        return open;
    }
    // The first box held open over `owner` or a widget within it, null when
    // there is none.
    Asked const *waitingOver(QWidget const *owner) const
    {
        for (Waiting const &each : m_waiting)
            if (each.asked.parent
                && (each.asked.parent == owner || owner->isAncestorOf(each.asked.parent)))
                return &each.asked;
        return nullptr;
    }
    // Answers the first box held open over `owner` (or within it) with
    // `button`, as a click on it: the asking code gets the answer now.
    // False when no such box is open or it does not offer the button.
    bool answerWaiting(QWidget const *owner, QMessageBox::StandardButton button)
    {
        for (int index = 0; index < m_waiting.size(); ++index) {
            Asked &asked = m_waiting[index].asked;
            if (!asked.parent || !(asked.parent == owner || owner->isAncestorOf(asked.parent)))
                continue;
            if (!(asked.box.buttons & button))
                return false;
            Waiting const answering = m_waiting.takeAt(index);
            ++m_answered;
            if (answering.answered)
                answering.answered(button);
            return true;
        }
        return false;
    }

    // The answers in use now (the innermost), null when none live.
    static MessageBoxAnswers *answering() { return current(); }

    QList<Asked> const &asked() const { return m_asked; }
    int count() const { return m_asked.size(); }
    Asked const &last() const { return m_asked.last(); }
    // The titles and the texts of the boxes asked, in order.
    QStringList titles() const
    {
        QStringList titles;
        for (Asked const &asked : m_asked)
            titles << asked.box.title;
        return titles;
    }
    QStringList texts() const
    {
        QStringList texts;
        for (Asked const &asked : m_asked)
            texts << asked.box.text;
        return texts;
    }
    // Forgets the boxes asked so far, so that answers living through many
    // test cases show each case only its own; the answers set up stay.
    void clearAsked() { m_asked.clear(); }
    // Answers set up that no box has taken yet.
    int pending() const { return m_answers.size(); }
    // Answers handed back to the asking code so far; an opened box's
    // answer comes from the event loop.
    int answered() const { return m_answered; }

private:
    struct Answer
    {
        QMessageBox::StandardButton button;
        QString *text;
        QString *title;
    };

    static MessageBoxAnswers *&current()
    {
        static MessageBoxAnswers *answers = nullptr;
        return answers;
    }

    QMessageBox::StandardButton take(QWidget *parent, Utils::MessageBoxRequest const &box)
    {
        Asked asked { box, unsetAnswer(box), parent, parent && parent->isEnabled() };
        if (!m_answers.isEmpty()) {
            Answer const answer = m_answers.takeFirst();
            asked.answer = answer.button;
            if (answer.text)
                *answer.text = box.text;
            if (answer.title)
                *answer.title = box.title;
        }
        m_asked.append(asked);
        if (m_observer)
            m_observer(asked);
        return asked.answer;
    }

    QMessageBox::StandardButton unsetAnswer(Utils::MessageBoxRequest const &box) const
    {
        if (m_unsetButton != QMessageBox::NoButton && (box.buttons & m_unsetButton))
            return m_unsetButton;
        switch (m_unset) {
        case DefaultButton:
            return box.defaultButton;
        case EscapeButton:
            return box.escapeButton;
        case Declined:
            break;
        }
        return QMessageBox::NoButton;
    }

    static QMessageBox::StandardButton messageBox(QWidget *parent,
                                                  Utils::MessageBoxRequest const &box)
    {
        ++current()->m_answered;
        return current()->take(parent, box);
    }

    // An opened box is answered from the event loop, after the call that
    // opened it has returned, unless its parent went meanwhile.
    static void openMessageBox(QWidget *parent, Utils::MessageBoxRequest const &box,
                               std::function<void(QMessageBox::StandardButton)> answered)
    {
        QMessageBox::StandardButton const answer = current()->take(parent, box);
        QObject *context = parent ? static_cast<QObject *>(parent) : QCoreApplication::instance();
        MessageBoxAnswers *answers = current();
        QTimer::singleShot(0, context, [answers, answered, answer]() {
            if (current() == answers)
                ++answers->m_answered;
            if (answered)
                answered(answer);
        });
    }

    // A box opened, held until the test answers it.
    static void holdMessageBox(QWidget *parent, Utils::MessageBoxRequest const &box,
                               std::function<void(QMessageBox::StandardButton)> answered)
    {
        MessageBoxAnswers *answers = current();
        Asked asked { box, QMessageBox::NoButton, parent, parent && parent->isEnabled() };
        answers->m_asked.append(asked);
        answers->m_waiting.append({ asked, std::move(answered) });
        if (answers->m_observer)
            answers->m_observer(asked);
    }

    struct Waiting
    {
        Asked asked;
        std::function<void(QMessageBox::StandardButton)> answered;
    };

    Utils::DialogSeam m_previous;
    MessageBoxAnswers *m_outer;
    Unset m_unset;
    QMessageBox::StandardButton m_unsetButton = QMessageBox::NoButton;
    std::function<void(Asked const &)> m_observer;
    QList<Answer> m_answers;
    QList<Asked> m_asked;
    QList<Waiting> m_waiting;
    int m_answered = 0;
};

} // namespace TestSupport
