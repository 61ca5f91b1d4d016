#pragma once

// Answers everything a test's actions ask the user through
// Utils::DialogSeam: the dialogs of the caller's own making, run to their
// end or opened beside the window, and, once boxes() or files() is first
// asked for, the message boxes (see messageboxanswers.h) and the file and
// folder choosers (see filechooseranswers.h); until then those are left to
// the answers already in place, or to Qt for a walk to look at. No real dialog runs an event loop
// of its own: each dialog run is handed to the answer set up for it, which acts on it as a user
// would (types, clicks) and gives the run's result. A dialog opened beside the window is shown, as
// it is without a test, and kept for the test to act on. Nested answers take over from the outer
// ones while they last.

#include "filechooseranswers.h"
#include "messageboxanswers.h"

#include <utils/dialogs/dialogseam.h>

#include <QByteArray>
#include <QColor>
#include <QColorDialog>
#include <QDialog>
#include <QDialogButtonBox>
#include <QList>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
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
    // Escape; the boxes, once boxes() is asked for, as `unset` and `opened`
    // say.
    explicit DialogAnswers(MessageBoxAnswers::Unset unset = MessageBoxAnswers::Declined,
                           MessageBoxAnswers::Opened opened = MessageBoxAnswers::AnswerOpened)
        : m_unset(unset)
        , m_opened(opened)
        , m_previous(Utils::dialogSeam())
        , m_outer(current())
    {
        current() = this;
        Utils::dialogSeam().runDialog = &runDialog;
        Utils::dialogSeam().openDialog = &openDialog;
    }

    ~DialogAnswers()
    {
        // Each puts back the seam it found: the later made goes first.
        if (m_filesAfterBoxes)
            m_files.reset();
        m_boxes.reset();
        m_files.reset();
        current() = m_outer;
        Utils::dialogSeam().runDialog = m_previous.runDialog;
        Utils::dialogSeam().openDialog = m_previous.openDialog;
        if (m_tookBoxes) {
            Utils::dialogSeam().messageBox = m_previous.messageBox;
            Utils::dialogSeam().openMessageBox = m_previous.openMessageBox;
        }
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
    // Answers the next dialog run as a user does: it is shown modal and `act`
    // types and clicks in it, closing it; the run gives what it closed with
    // (Rejected when it was left open). A dialog of another type than T
    // fails the test and is rejected.
    template<typename T = QDialog, typename Act> void actOnNext(Act act)
    {
        answerNext(actingOn<T>(act));
    }
    // The answer actOnNext() sets up, for answerEach() too.
    template<typename T = QDialog, typename Act> static Answer actingOn(Act act)
    {
        QByteArray const waiter = QTest::currentTestFunction();
        return [act, waiter](QDialog *dialog) {
            T *typed = qobject_cast<T *>(dialog);
            if (!typed) {
                QByteArray const reason = "a dialog of another type ran ("
                    + QByteArray(dialog->metaObject()->className()) + ", awaited by " + waiter
                    + ")";
                QTest::qFail(reason.constData(), __FILE__, __LINE__);
                return int(QDialog::Rejected);
            }
            int result = QDialog::Rejected;
            QMetaObject::Connection const closed = QObject::connect(
                dialog, &QDialog::finished, [&result](int finished) { result = finished; });
            // Modal while it is acted on, as a run makes it.
            QPointer<QDialog> const held(dialog);
            bool const wasModal = dialog->testAttribute(Qt::WA_ShowModal);
            dialog->setAttribute(Qt::WA_ShowModal, true);
            dialog->show();
            act(typed);
            QObject::disconnect(closed);
            if (held)
                held->setAttribute(Qt::WA_ShowModal, wasModal);
            return result;
        };
    }
    // Acts on a colour chooser (Qt's colour dialog, shown) as a user does:
    // picks `color` and presses OK, or presses Cancel when `color` is
    // invalid. False when the chooser has no such button.
    static bool pickColor(QColorDialog *chooser, QColor const &color)
    {
        auto *buttons = chooser->findChild<QDialogButtonBox *>();
        QPushButton *button = buttons
            ? buttons->button(color.isValid() ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)
            : nullptr;
        if (!button || !button->isVisible())
            return false;
        if (color.isValid())
            chooser->setCurrentColor(color);
        QTest::mouseClick(button, Qt::LeftButton);
        return true;
    }
    // Answers each dialog run with no answer set up with `answer` (null:
    // rejected), for a test whose every dialog is answered alike.
    void answerEach(Answer answer) { m_each = std::move(answer); }
    // Called with each dialog opened beside the window once it is shown.
    void onOpened(std::function<void(QDialog *)> observer) { m_onOpened = std::move(observer); }

    // Which boxes takeBoxes() takes: all of them, or only those opened
    // beside the window, the boxes run to their end staying with the box
    // answers in place.
    enum class Boxes { RunAndOpened, OpenedOnly };

    // Boxes are dialogs too: from now on every message box, run to its end
    // or opened beside the window, is made as the program shows it (Qt's
    // box) and handed to these answers as the dialog it is: a box run to
    // the answer of the next dialog run (answerNext, answerEach), one
    // opened to onOpened, so that a walk looks at boxes and dialogs alike.
    // Not with boxes(), which answers boxes without showing them.
    void takeBoxes(Boxes which = Boxes::RunAndOpened)
    {
        Utils::DialogSeam &seam = Utils::dialogSeam();
        if (which == Boxes::RunAndOpened)
            seam.messageBox = [](QWidget *parent, Utils::MessageBoxRequest const &box) {
                return Utils::runMessageBoxWith(parent, box, &runDialog);
            };
        seam.openMessageBox = [](QWidget *parent, Utils::MessageBoxRequest const &box,
                                 std::function<void(QMessageBox::StandardButton)> answered) {
            Utils::openMessageBoxWith(parent, box, std::move(answered), &openDialog);
        };
        m_tookBoxes = true;
    }

    // The answers in use now (the innermost), null when none live.
    static DialogAnswers *answering() { return current(); }

    MessageBoxAnswers &boxes()
    {
        if (!m_boxes)
            m_boxes = std::make_unique<MessageBoxAnswers>(m_unset, m_opened);
        return *m_boxes;
    }
    FileChooserAnswers &files()
    {
        if (!m_files) {
            m_filesAfterBoxes = m_boxes != nullptr;
            m_files = std::make_unique<FileChooserAnswers>();
        }
        return *m_files;
    }

    // The dialogs run and opened, in order.
    QList<Asked> const &asked() const { return m_asked; }
    int count() const { return m_asked.size(); }
    Asked const &last() const { return m_asked.last(); }
    // Answers set up that no dialog has taken yet.
    int pending() const { return m_answers.size(); }
    // Forgets the dialogs run and opened so far, so that answers living
    // through many test cases show each case only its own.
    void clearAsked() { m_asked.clear(); }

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
        if (answers->m_onOpened)
            answers->m_onOpened(dialog);
    }

    MessageBoxAnswers::Unset m_unset;
    MessageBoxAnswers::Opened m_opened;
    std::unique_ptr<MessageBoxAnswers> m_boxes;
    std::unique_ptr<FileChooserAnswers> m_files;
    bool m_filesAfterBoxes = false;
    bool m_tookBoxes = false;
    Utils::DialogSeam m_previous;
    DialogAnswers *m_outer;
    QList<Answer> m_answers;
    Answer m_each;
    std::function<void(QDialog *)> m_onOpened;
    QList<Asked> m_asked;
};

} // namespace TestSupport
