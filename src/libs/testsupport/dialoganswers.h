#pragma once

// Answers everything a test's actions ask the user through
// Utils::DialogSeam: the dialogs of the caller's own making, run to their
// end or opened beside the window, the message boxes (boxes(), see
// messageboxanswers.h) and, once files() is first asked for, the file and
// folder choosers (see filechooseranswers.h; until then they are Qt's, for a
// walk to look at). No real dialog runs an event loop of its own: each
// dialog run is handed to the answer set up for it, which acts on it as a
// user would (types, clicks) and gives the run's result. A dialog opened
// beside the window is shown, as it is without a test, and kept for the
// test to act on. Nested answers take over from the outer ones while they
// last.

#include "filechooseranswers.h"
#include "messageboxanswers.h"

#include <utils/dialogs/dialogseam.h>

#include <QByteArray>
#include <QDialog>
#include <QList>
#include <QPointer>
#include <QString>
#include <QTest>

#include <cstdio>
#include <functional>
#include <memory>
#include <utility>

namespace TestSupport {

class DialogAnswers
{
public:
    // Acts on a dialog run to its end and gives the run's result
    // (QDialog::Accepted, Rejected); the dialog is as its caller built it,
    // not yet shown: the answer shows it when it needs it on the screen.
    using Answer = std::function<int(QDialog *)>;

    // A dialog as it was run or opened and the result its run gave.
    struct Asked
    {
        // Null once the dialog has gone.
        QPointer<QDialog> dialog;
        QString title;
        QString objectName;
        QByteArray className;
        // Run to its end (true) or opened beside the window.
        bool run = false;
        int result = QDialog::Rejected;
    };

    // A dialog run with no answer set up is rejected, as a user who pressed
    // Escape; the boxes and choosers are answered as their own answers
    // say.
    explicit DialogAnswers(MessageBoxAnswers::Unset unset = MessageBoxAnswers::Declined,
                           MessageBoxAnswers::Opened opened = MessageBoxAnswers::AnswerOpened)
        : m_boxes(unset, opened)
        , m_previous(Utils::dialogSeam())
        , m_outer(current())
    {
        current() = this;
        Utils::dialogSeam().runDialog = &runDialog;
        Utils::dialogSeam().openDialog = &openDialog;
    }

    ~DialogAnswers()
    {
        m_files.reset();
        current() = m_outer;
        Utils::dialogSeam().runDialog = m_previous.runDialog;
        Utils::dialogSeam().openDialog = m_previous.openDialog;
        if (!m_answers.isEmpty()) {
            QByteArray const reason = "dialog answers were set up that no dialog took: "
                + QByteArray::number(m_answers.size());
            if (QTest::currentTestFunction() && !QTest::currentTestFailed())
                QTest::qFail(reason.constData(), __FILE__, __LINE__);
            else if (!QTest::currentTestFunction())
                std::fprintf(stderr, "DialogAnswers: %s\n", reason.constData());
        }
    }

    DialogAnswers(DialogAnswers const &) = delete;
    DialogAnswers &operator=(DialogAnswers const &) = delete;

    // Answers the next dialog run with `answer`.
    void answerNext(Answer answer) { m_answers.append(std::move(answer)); }
    // Answers each dialog run with no answer set up with `answer` (null:
    // rejected), for a test whose every dialog is answered alike.
    void answerEach(Answer answer) { m_each = std::move(answer); }
    // Called with each dialog opened beside the window once it is shown.
    void onOpened(std::function<void(QDialog *)> observer) { m_opened = std::move(observer); }

    MessageBoxAnswers &boxes() { return m_boxes; }
    FileChooserAnswers &files()
    {
        if (!m_files)
            m_files = std::make_unique<FileChooserAnswers>();
        return *m_files;
    }

    // The dialogs run and opened, in order.
    QList<Asked> const &asked() const { return m_asked; }
    int count() const { return m_asked.size(); }
    Asked const &last() const { return m_asked.last(); }
    // Answers set up that no dialog has taken yet.
    int pending() const { return m_answers.size(); }

private:
    static DialogAnswers *&current()
    {
        static DialogAnswers *answers = nullptr;
        return answers;
    }

    static Asked asking(QDialog *dialog, bool run)
    {
        return { dialog,
                 dialog->windowTitle(),
                 dialog->objectName(),
                 QByteArray(dialog->metaObject()->className()),
                 run,
                 int(QDialog::Rejected) };
    }

    static int runDialog(QDialog *dialog)
    {
        DialogAnswers *answers = current();
        int const index = answers->m_asked.size();
        answers->m_asked.append(asking(dialog, true));
        Answer const answer
            = answers->m_answers.isEmpty() ? answers->m_each : answers->m_answers.takeFirst();
        int const result = answer ? answer(dialog) : int(QDialog::Rejected);
        if (current() == answers)
            answers->m_asked[index].result = result;
        return result;
    }

    static void openDialog(QDialog *dialog)
    {
        DialogAnswers *answers = current();
        answers->m_asked.append(asking(dialog, false));
        dialog->show();
        if (answers->m_opened)
            answers->m_opened(dialog);
    }

    MessageBoxAnswers m_boxes;
    std::unique_ptr<FileChooserAnswers> m_files;
    Utils::DialogSeam m_previous;
    DialogAnswers *m_outer;
    QList<Answer> m_answers;
    Answer m_each;
    std::function<void(QDialog *)> m_opened;
    QList<Asked> m_asked;
};

} // namespace TestSupport
