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
#include <QTimer>
#include <QWidget>

#include <functional>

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

    MessageBoxAnswers()
        : m_previous(Utils::dialogSeam())
        , m_outer(current())
    {
        current() = this;
        // Entries the test has replaced itself stay as they are.
        Utils::DialogSeam const defaults = Utils::defaultDialogSeam();
        Utils::DialogSeam &seam = Utils::dialogSeam();
        if (seam.question == defaults.question)
            seam.question = &question;
        if (seam.showMessage == defaults.showMessage)
            seam.showMessage = &showMessage;
        if (seam.messageBox == defaults.messageBox)
            seam.messageBox = &messageBox;
        if (seam.openMessageBox == defaults.openMessageBox)
            seam.openMessageBox = &openMessageBox;
    }

    ~MessageBoxAnswers()
    {
        current() = m_outer;
        Utils::dialogSeam() = m_previous;
    }

    MessageBoxAnswers(MessageBoxAnswers const &) = delete;
    MessageBoxAnswers &operator=(MessageBoxAnswers const &) = delete;

    // Answers the next box with `button` and keeps its text and title. A
    // box with no answer set up is kept and answered NoButton (a question
    // declined).
    void answerNext(QMessageBox::StandardButton button, QString *text = nullptr,
                    QString *title = nullptr)
    {
        m_answers.append({ button, text, title });
    }

    QList<Asked> const &asked() const { return m_asked; }
    int count() const { return m_asked.size(); }
    Asked const &last() const { return m_asked.last(); }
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
        Asked asked { box, QMessageBox::NoButton, parent, parent && parent->isEnabled() };
        if (!m_answers.isEmpty()) {
            Answer const answer = m_answers.takeFirst();
            asked.answer = answer.button;
            if (answer.text)
                *answer.text = box.text;
            if (answer.title)
                *answer.title = box.title;
        }
        m_asked.append(asked);
        return asked.answer;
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

    static QMessageBox::StandardButton question(QWidget *parent, QMessageBox::Icon icon,
                                                QString const &title, QString const &text)
    {
        Utils::MessageBoxRequest box;
        box.icon = icon;
        box.title = title;
        box.text = text;
        box.buttons = QMessageBox::Yes | QMessageBox::No;
        box.defaultButton = QMessageBox::No;
        box.escapeButton = QMessageBox::No;
        box.textFormat = Qt::AutoText;
        // The seam's question knows Yes and No only.
        ++current()->m_answered;
        return current()->take(parent, box) == QMessageBox::Yes ? QMessageBox::Yes
                                                                : QMessageBox::No;
    }

    static void showMessage(QWidget *parent, QMessageBox::Icon icon, QString const &title,
                            QString const &text)
    {
        Utils::MessageBoxRequest box;
        box.icon = icon;
        box.title = title;
        box.text = text;
        box.textFormat = Qt::PlainText;
        ++current()->m_answered;
        current()->take(parent, box);
    }

    Utils::DialogSeam m_previous;
    MessageBoxAnswers *m_outer;
    QList<Answer> m_answers;
    QList<Asked> m_asked;
    int m_answered = 0;
};

} // namespace TestSupport
