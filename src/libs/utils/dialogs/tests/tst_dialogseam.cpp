#include <testsupport/dialoganswers.h>
#include <testsupport/filechooseranswers.h>
#include <testsupport/messageboxanswers.h>
#include <testsupport/testregistry.h>
#include <utils/dialogs/dialogseam.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QColorDialog>
#include <QCompleter>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>
#include <memory>

namespace {

// Runs `answer` on the box a blocking call shows, once, from inside the
// box's own event loop: the zero timer is queued before the call and runs
// when the box is up.
void answerInItsLoop(std::function<void(QMessageBox *)> answer)
{
    QTimer::singleShot(0, [answer]() {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        answer(box);
    });
}

void pressOn(QMessageBox *box, int action)
{
    // 0 click Yes, 1 click No, 2 Escape, 3 Return, 4 click OK, 5 click Cancel
    if (action == 0)
        box->button(QMessageBox::Yes)->click();
    else if (action == 1)
        box->button(QMessageBox::No)->click();
    else if (action == 4)
        box->button(QMessageBox::Ok)->click();
    else if (action == 5)
        box->button(QMessageBox::Cancel)->click();
    else
        QTest::keyClick(box, action == 2 ? Qt::Key_Escape : Qt::Key_Return);
}

// A removal question opened beside the window while the answers take
// boxes: handed over shown, with its text, and answered only once Cancel
// is clicked on it, then gone.
void openAndCancel(QWidget &window, TestSupport::DialogAnswers &answers)
{
    QPointer<QMessageBox> opened;
    answers.onOpened([&opened](QDialog *dialog) { opened = qobject_cast<QMessageBox *>(dialog); });
    int answer = -1;
    Utils::showBox(&window, Utils::removalQuestion(QStringLiteral("Remove"), QStringLiteral("A?")),
                   [&answer](QMessageBox::StandardButton given) { answer = given; });
    QVERIFY(opened);
    QVERIFY(opened->isVisible());
    QCOMPARE(opened->text(), QStringLiteral("A?"));
    QCOMPARE(answer, -1);
    opened->button(QMessageBox::Cancel)->click();
    QCOMPARE(answer, int(QMessageBox::Cancel));
    QTRY_VERIFY(!opened);
}

Qt::WindowType windowType(QWidget *widget)
{
    return Qt::WindowType(int(widget->windowFlags() & Qt::WindowType_Mask));
}

// The dialog seam's log lines while one lives, its category turned on.
class DialogLog
{
public:
    DialogLog()
    {
        QLoggingCategory::setFilterRules(QStringLiteral("programs.dialogs.info=true"));
        s_lines = &m_lines;
        m_previous = qInstallMessageHandler(&DialogLog::take);
    }
    ~DialogLog()
    {
        qInstallMessageHandler(m_previous);
        s_lines = nullptr;
        QLoggingCategory::setFilterRules(QString());
    }
    QStringList const &lines() const { return m_lines; }

private:
    static void take(QtMsgType, QMessageLogContext const &context, QString const &text)
    {
        if (s_lines && qstrcmp(context.category, "programs.dialogs") == 0)
            *s_lines << text;
    }
    static QStringList *s_lines;
    QStringList m_lines;
    QtMessageHandler m_previous = nullptr;
};

QStringList *DialogLog::s_lines = nullptr;

} // namespace

// The dialogs every program and plug-in answers through: the platform's
// boxes by default, as the caller describes them.
class TestDialogSeam : public QObject
{
    Q_OBJECT

private slots:
    // Yes is the only answer that agrees; Escape and the default button
    // (Return) say No.
    void question_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<int>("answer");
        QTest::newRow("Yes") << 0 << int(QMessageBox::Yes);
        QTest::newRow("No") << 1 << int(QMessageBox::No);
        QTest::newRow("Escape") << 2 << int(QMessageBox::No);
        QTest::newRow("Return") << 3 << int(QMessageBox::No);
    }

    void question()
    {
        QFETCH(int, action);
        QFETCH(int, answer);
        QWidget window;
        auto *asking = new QPushButton(QStringLiteral("Ask"), &window);
        (new QVBoxLayout(&window))->addWidget(asking);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QString title;
        QString text;
        QWidget *parent = nullptr;
        Qt::WindowModality modality = Qt::NonModal;
        answerInItsLoop([&](QMessageBox *box) {
            title = box->windowTitle();
            text = box->text();
            parent = box->parentWidget();
            modality = box->windowModality();
            pressOn(box, action);
        });
        QCOMPARE(int(Utils::ask(asking->window(),
                                Utils::yesNoQuestion(QMessageBox::Question, QStringLiteral("Write"),
                                                     QStringLiteral("Write the factors?")))),
                 answer);
        QCOMPARE(title, QStringLiteral("Write"));
        QCOMPARE(text, QStringLiteral("Write the factors?"));
        QCOMPARE(parent, &window);
        QCOMPARE(modality, Qt::WindowModal);
    }

    // A message shows its text as it is: a meter's status or a file name
    // is never read as markup.
    void message()
    {
        QWidget window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QString text;
        Qt::TextFormat format = Qt::AutoText;
        QWidget *parent = nullptr;
        answerInItsLoop([&](QMessageBox *box) {
            text = box->text();
            format = box->textFormat();
            parent = box->parentWidget();
            box->button(QMessageBox::Ok)->click();
        });
        Utils::tell(&window,
                    Utils::message(QMessageBox::Warning, QStringLiteral("Save"),
                                   QStringLiteral("<b>a.txt</b> was not written."))
                        .withModality(Qt::WindowModal));
        QCOMPARE(text, QStringLiteral("<b>a.txt</b> was not written."));
        QCOMPARE(format, Qt::PlainText);
        QCOMPARE(parent, &window);
    }

    // Any other box is shown as its caller describes it (over the widget
    // given, not its window) and answers the button pressed; Escape and
    // Return press the buttons the caller named.
    void messageBox_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<int>("answer");
        QTest::newRow("OK") << 4 << int(QMessageBox::Ok);
        QTest::newRow("Cancel") << 5 << int(QMessageBox::Cancel);
        QTest::newRow("Escape") << 2 << int(QMessageBox::Cancel);
        QTest::newRow("Return") << 3 << int(QMessageBox::Ok);
    }

    void messageBox()
    {
        QFETCH(int, action);
        QFETCH(int, answer);
        QWidget window;
        auto *asking = new QPushButton(QStringLiteral("Ask"), &window);
        (new QVBoxLayout(&window))->addWidget(asking);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        Utils::MessageBoxRequest request;
        request.icon = QMessageBox::Critical;
        request.title = QStringLiteral("Backup");
        request.text = QStringLiteral("<b>Open</b> the location?");
        request.informativeText = QStringLiteral("The meter was not changed.");
        request.buttons = QMessageBox::Ok | QMessageBox::Cancel;
        request.defaultButton = QMessageBox::Ok;
        request.escapeButton = QMessageBox::Cancel;
        request.textFormat = Qt::PlainText;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QString title, text, informative;
        QMessageBox::StandardButtons buttons;
        QWidget *parent = nullptr;
        Qt::TextFormat format = Qt::AutoText;
        Qt::WindowModality modality = Qt::NonModal;
        answerInItsLoop([&](QMessageBox *box) {
            icon = box->icon();
            title = box->windowTitle();
            text = box->text();
            informative = box->informativeText();
            buttons = box->standardButtons();
            parent = box->parentWidget();
            format = box->textFormat();
            modality = box->windowModality();
            pressOn(box, action);
        });
        QCOMPARE(int(Utils::dialogSeam().messageBox(asking, request)), answer);
        QCOMPARE(icon, QMessageBox::Critical);
        QCOMPARE(title, request.title);
        QCOMPARE(text, request.text);
        QCOMPARE(informative, request.informativeText);
        QCOMPARE(buttons, request.buttons);
        QCOMPARE(parent, asking);
        QCOMPARE(format, Qt::PlainText);
        QCOMPARE(modality, Qt::ApplicationModal);
        // Nothing of the box is left behind.
        QVERIFY(asking->findChildren<QMessageBox *>().isEmpty());
    }

    // A box shows its text and informative text as they are unless its
    // caller wrote markup and said so: a folder named "<b>backups</b>" is
    // drawn with its brackets, whether the box is run to its end, opened,
    // or one of the short forms.
    void textFormatOfTheShownBox_data()
    {
        QTest::addColumn<int>("how"); // 0 run to its end, 1 opened, 2 told
        QTest::addColumn<bool>("rich");
        QTest::newRow("run, plain by default") << 0 << false;
        QTest::newRow("opened, plain by default") << 1 << false;
        QTest::newRow("told, plain by default") << 2 << false;
        QTest::newRow("run, markup asked for") << 0 << true;
        QTest::newRow("opened, markup asked for") << 1 << true;
    }

    void textFormatOfTheShownBox()
    {
        QFETCH(int, how);
        QFETCH(bool, rich);
        QWidget window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        Utils::MessageBoxRequest request;
        request.title = QStringLiteral("Backup");
        request.text = QStringLiteral("Nothing was backed up to /home/<b>backups</b>.");
        request.informativeText = QStringLiteral("Not backed up: <i>Configuration</i>");
        if (rich)
            request.textFormat = Qt::RichText;
        Qt::TextFormat const expected = rich ? Qt::RichText : Qt::PlainText;
        QStringList shown;
        QList<Qt::TextFormat> formats;
        // The labels the user reads, as drawn.
        auto look = [&](QMessageBox *box) {
            for (QLabel *label : box->findChildren<QLabel *>()) {
                if (label->text() == request.text
                    || (how != 2 && label->text() == request.informativeText)) {
                    shown << label->text();
                    formats << label->textFormat();
                }
            }
            box->button(QMessageBox::Ok)->click();
        };
        if (how == 1) {
            Utils::dialogSeam().openMessageBox(&window, request, {});
            QMessageBox *box = window.findChild<QMessageBox *>();
            QVERIFY(box);
            look(box);
        } else {
            answerInItsLoop(look);
            if (how == 0)
                Utils::dialogSeam().messageBox(&window, request);
            else
                Utils::tell(&window, QMessageBox::Warning, request.title, request.text);
        }
        QStringList expectedTexts { request.text };
        if (how != 2)
            expectedTexts << request.informativeText;
        QCOMPARE(shown, expectedTexts);
        for (Qt::TextFormat const format : formats)
            QCOMPARE(format, expected);
    }

    // A box whose parent goes while it is up goes with it: NoButton, and
    // no box left to answer.
    void messageBoxParentGone()
    {
        auto *parent = new QWidget;
        parent->show();
        QVERIFY(QTest::qWaitForWindowExposed(parent));
        answerInItsLoop([parent](QMessageBox *) { delete parent; });
        Utils::MessageBoxRequest request;
        request.text = QStringLiteral("Gone");
        QCOMPARE(Utils::dialogSeam().messageBox(parent, request), QMessageBox::NoButton);
        QVERIFY(!QApplication::activeModalWidget());
    }

    // An opened box is as modal as its request says: over its window only,
    // or over every window of the program.
    void openedBoxModality_data()
    {
        QTest::addColumn<int>("modality");
        QTest::newRow("window") << int(Qt::WindowModal);
        QTest::newRow("application") << int(Qt::ApplicationModal);
    }
    void openedBoxModality()
    {
        QFETCH(int, modality);
        QWidget window;
        window.show();
        Utils::MessageBoxRequest request;
        request.text = QStringLiteral("Lamp off");
        request.modality = Qt::WindowModality(modality);
        Utils::dialogSeam().openMessageBox(&window, request, {});
        QPointer<QMessageBox> box = window.findChild<QMessageBox *>();
        QVERIFY(box);
        QVERIFY(box->isVisible());
        QCOMPARE(int(box->windowModality()), modality);
        QCOMPARE(QApplication::activeModalWidget(), box.data());
        box->button(QMessageBox::Ok)->click();
        QTRY_VERIFY(!box);
    }

    // An opened box does not hold the caller up; the answer comes when it
    // is pressed, and never once its parent has gone.
    void openMessageBox()
    {
        QWidget window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        Utils::MessageBoxRequest request;
        request.icon = QMessageBox::Critical;
        request.title = QStringLiteral("Remove meter");
        request.text = QStringLiteral("Remove KV-610?");
        request.buttons = QMessageBox::Ok | QMessageBox::Cancel;
        request.escapeButton = QMessageBox::Cancel;
        request.modality = Qt::WindowModal;
        QList<QMessageBox::StandardButton> answers;
        auto record = [&answers](QMessageBox::StandardButton answer) { answers << answer; };
        Utils::dialogSeam().openMessageBox(&window, request, record);
        QVERIFY(answers.isEmpty());
        QPointer<QMessageBox> box = window.findChild<QMessageBox *>();
        QVERIFY(box);
        QVERIFY(box->isVisible());
        QCOMPARE(box->windowModality(), Qt::WindowModal);
        QCOMPARE(box->text(), request.text);
        QTest::keyClick(box, Qt::Key_Escape);
        QCOMPARE(answers, QList<QMessageBox::StandardButton> { QMessageBox::Cancel });
        QTRY_VERIFY(!box);

        auto *parent = new QWidget;
        parent->show();
        Utils::dialogSeam().openMessageBox(parent, request, record);
        QVERIFY(parent->findChild<QMessageBox *>());
        delete parent;
        QCOMPARE(answers.size(), 1);
    }

    // A dialog of the caller's own is shown as the caller built it, without
    // holding the caller up, and goes when the user closes it (it was asked
    // to).
    void openDialog()
    {
        QWidget window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QPointer<QDialog> dialog = new QDialog(&window, Qt::WindowTitleHint);
        dialog->setWindowTitle(QStringLiteral("Lamp Setup"));
        dialog->setWindowModality(Qt::WindowModal);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        Utils::dialogSeam().openDialog(dialog);
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->windowModality(), Qt::WindowModal);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Lamp Setup"));
        QTest::keyClick(dialog, Qt::Key_Escape);
        QTRY_VERIFY(!dialog);
    }

    // A dialog run to its end is modal while it runs, in a loop of its own
    // (a timer of the window still fires), and gives what the user did:
    // OK accepts, also a dialog that deletes itself once closed; Escape, and
    // a dialog that went with its parent, reject.
    void runDialog_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<int>("result");
        QTest::newRow("OK") << 0 << int(QDialog::Accepted);
        QTest::newRow("Escape") << 1 << int(QDialog::Rejected);
        QTest::newRow("parent gone") << 2 << int(QDialog::Rejected);
        QTest::newRow("OK, deleted once closed") << 3 << int(QDialog::Accepted);
    }
    void runDialog()
    {
        QFETCH(int, action);
        auto *window = new QWidget;
        window->show();
        QPointer<QDialog> dialog = new QDialog(window);
        auto *buttons
            = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
        connect(buttons, &QDialogButtonBox::accepted, dialog.data(), &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, dialog.data(), &QDialog::reject);
        dialog->setAttribute(Qt::WA_DeleteOnClose, action == 3);
        bool modalWhileRunning = false;
        QTimer::singleShot(0, window, [&]() {
            modalWhileRunning = QApplication::activeModalWidget() == dialog.data();
            if (action == 0 || action == 3)
                buttons->button(QDialogButtonBox::Ok)->click();
            else if (action == 1)
                QTest::keyClick(dialog, Qt::Key_Escape);
            else
                delete window;
        });
        QFETCH(int, result);
        QCOMPARE(Utils::dialogSeam().runDialog(dialog), result);
        QVERIFY(modalWhileRunning);
        if (action >= 2)
            QVERIFY(!dialog);
        if (action != 2)
            delete window;
    }

    // The tests' answers to dialogs: a dialog run is handed to the answers
    // set up, in order, then to the answer for each; one with no answer is
    // rejected; one opened is shown and kept for the test; the boxes are
    // answered too; the seam is put back, and nested answers take over
    // while they last.
    void dialogAnswers()
    {
        QWidget window;
        auto const run = [&window](QString const &title) {
            QDialog dialog(&window);
            dialog.setWindowTitle(title);
            return Utils::dialogSeam().runDialog(&dialog);
        };
        {
            TestSupport::DialogAnswers answers;
            QStringList handed;
            answers.answerNext([&handed](QDialog *dialog) {
                handed << dialog->windowTitle();
                dialog->accept();
                return dialog->result();
            });
            QCOMPARE(run(QStringLiteral("Lamp")), int(QDialog::Accepted));
            QCOMPARE(run(QStringLiteral("Unanswered")), int(QDialog::Rejected));
            answers.answerEach([&handed](QDialog *dialog) {
                handed << dialog->windowTitle();
                return int(QDialog::Accepted);
            });
            {
                TestSupport::DialogAnswers inner;
                QCOMPARE(run(QStringLiteral("Inner")), int(QDialog::Rejected));
                QCOMPARE(inner.count(), 1);
            }
            QCOMPARE(run(QStringLiteral("Each")), int(QDialog::Accepted));
            QCOMPARE(handed, (QStringList { "Lamp", "Each" }));
            QCOMPARE(answers.count(), 3);
            QCOMPARE(answers.asked().at(0).title, QStringLiteral("Lamp"));
            QCOMPARE(answers.asked().at(0).result, int(QDialog::Accepted));
            QCOMPARE(answers.asked().at(1).result, int(QDialog::Rejected));
            QVERIFY(answers.asked().at(1).run);

            auto *opened = new QDialog(&window);
            opened->setObjectName(QStringLiteral("Setup"));
            Utils::dialogSeam().openDialog(opened);
            QVERIFY(opened->isVisible());
            QCOMPARE(answers.last().dialog.data(), opened);
            QCOMPARE(answers.last().objectName, QStringLiteral("Setup"));
            QVERIFY(!answers.last().run);

            answers.boxes().answerNext(QMessageBox::Yes);
            QCOMPARE(Utils::ask(&window,
                                Utils::yesNoQuestion(QMessageBox::Question, QString(), QString())),
                     QMessageBox::Yes);
            answers.files().answerNext(QStringLiteral("/lamp.csv"));
            QCOMPARE(Utils::openFileName(&window, QStringLiteral("Open")),
                     QStringLiteral("/lamp.csv"));
        }
        Utils::DialogSeam const defaults = Utils::defaultDialogSeam();
        QVERIFY(Utils::dialogSeam().runDialog == defaults.runDialog);
        QVERIFY(Utils::dialogSeam().openDialog == defaults.openDialog);
        QVERIFY(Utils::dialogSeam().messageBox == defaults.messageBox);
        QVERIFY(Utils::dialogSeam().chooseFiles == defaults.chooseFiles);
    }

    // An answer that waits in an event loop of its own, as a transfer behind
    // a progress box does, still has its box under the click that gave the
    // answer; the box goes once the answer has run.
    void answerWithItsOwnEventLoop()
    {
        QWidget window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        Utils::MessageBoxRequest request;
        request.buttons = QMessageBox::Ok | QMessageBox::Cancel;
        request.modality = Qt::WindowModal;
        QPointer<QMessageBox> box;
        bool boxDuringAnswer = false;
        Utils::dialogSeam().openMessageBox(
            &window, request, [&box, &boxDuringAnswer](QMessageBox::StandardButton) {
                QEventLoop waiting;
                QTimer::singleShot(0, &waiting, [&waiting] {
                    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                    waiting.quit();
                });
                waiting.exec();
                boxDuringAnswer = !box.isNull();
            });
        box = window.findChild<QMessageBox *>();
        QVERIFY(box);
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        QVERIFY(boxDuringAnswer);
        QTRY_VERIFY(!box);
    }

    // A test's replacement holds for the whole process until it puts the
    // previous dialogs back.
    void replacedForAWhile()
    {
        Utils::DialogSeam const previous = Utils::dialogSeam();
        Utils::dialogSeam().messageBox
            = [](QWidget *, Utils::MessageBoxRequest const &) { return QMessageBox::Yes; };
        QCOMPARE(
            Utils::ask(nullptr, Utils::yesNoQuestion(QMessageBox::Question, QString(), QString())),
            QMessageBox::Yes);
        Utils::dialogSeam() = previous;
        QVERIFY(Utils::dialogSeam().messageBox == Utils::defaultDialogSeam().messageBox);
    }

    // The tests' answers: in the order set up, each box kept as asked; a
    // box nobody answered declines; an opened box is answered after the
    // call; an entry the test replaced itself stays; all is put back.
    void answersThroughTheSeam()
    {
        QWidget window;
        {
            TestSupport::MessageBoxAnswers boxes;
            QString text, title;
            boxes.answerNext(QMessageBox::Ok, &text, &title);
            boxes.answerNext(QMessageBox::Yes);
            QCOMPARE(Utils::ask(&window,
                                Utils::question(QMessageBox::Information, QStringLiteral("A"),
                                                QStringLiteral("first"),
                                                QMessageBox::Ok | QMessageBox::Cancel)),
                     QMessageBox::Ok);
            QCOMPARE(text, QStringLiteral("first"));
            QCOMPARE(title, QStringLiteral("A"));
            QCOMPARE(Utils::ask(&window,
                                Utils::yesNoQuestion(QMessageBox::Question, QStringLiteral("B"),
                                                     QStringLiteral("second"))),
                     QMessageBox::Yes);
            // Declined: no button pressed, so no Yes.
            QCOMPARE(Utils::ask(&window,
                                Utils::yesNoQuestion(QMessageBox::Question, QStringLiteral("C"),
                                                     QStringLiteral("third"))),
                     QMessageBox::NoButton);
            QCOMPARE(boxes.count(), 3);
            QCOMPARE(boxes.asked().at(0).box.buttons, QMessageBox::Ok | QMessageBox::Cancel);
            QCOMPARE(boxes.asked().at(0).parent.data(), &window);
            QCOMPARE(boxes.last().box.text, QStringLiteral("third"));
            QCOMPARE(boxes.last().answer, QMessageBox::NoButton);

            boxes.answerNext(QMessageBox::Cancel);
            int answer = -1;
            Utils::MessageBoxRequest request;
            Utils::dialogSeam().openMessageBox(
                &window, request, [&answer](QMessageBox::StandardButton given) { answer = given; });
            QCOMPARE(answer, -1);
            QTRY_COMPARE(answer, int(QMessageBox::Cancel));
            QCOMPARE(boxes.answered(), 4);
            QVERIFY(window.findChildren<QMessageBox *>().isEmpty());
        }
        QVERIFY(Utils::dialogSeam().messageBox == Utils::defaultDialogSeam().messageBox);
        QVERIFY(Utils::dialogSeam().openMessageBox == Utils::defaultDialogSeam().openMessageBox);

        Utils::DialogSeam const previous = Utils::dialogSeam();
        Utils::dialogSeam().messageBox
            = [](QWidget *, Utils::MessageBoxRequest const &) { return QMessageBox::Ok; };
        {
            TestSupport::MessageBoxAnswers boxes;
            Utils::tell(nullptr, QMessageBox::Warning, QString(), QString());
            QCOMPARE(boxes.count(), 0);
        }
        QVERIFY(Utils::dialogSeam().messageBox != Utils::defaultDialogSeam().messageBox);
        Utils::dialogSeam() = previous;
    }

    // A box with no answer set up gets what the test said: declined,
    // its default or Escape button, or a button it offers that the test
    // names for all; the observer sees each box with the answer it got,
    // before the asking code does.
    void unsetAnswers_data()
    {
        QTest::addColumn<int>("unset");
        QTest::addColumn<int>("forAll");
        QTest::addColumn<int>("answer");
        using Answers = TestSupport::MessageBoxAnswers;
        // The box: Yes, No and Cancel; Cancel the default, No the Escape.
        QTest::newRow("declined") << int(Answers::Declined) << int(QMessageBox::NoButton)
                                  << int(QMessageBox::NoButton);
        QTest::newRow("default") << int(Answers::DefaultButton) << int(QMessageBox::NoButton)
                                 << int(QMessageBox::Cancel);
        QTest::newRow("Escape") << int(Answers::EscapeButton) << int(QMessageBox::NoButton)
                                << int(QMessageBox::No);
        QTest::newRow("Yes for all")
            << int(Answers::Declined) << int(QMessageBox::Yes) << int(QMessageBox::Yes);
        QTest::newRow("Retry not offered")
            << int(Answers::DefaultButton) << int(QMessageBox::Retry) << int(QMessageBox::Cancel);
    }

    void unsetAnswers()
    {
        QFETCH(int, unset);
        QFETCH(int, forAll);
        QFETCH(int, answer);
        TestSupport::MessageBoxAnswers boxes { TestSupport::MessageBoxAnswers::Unset(unset) };
        boxes.answerUnsetWith(QMessageBox::StandardButton(forAll));
        QList<int> seen;
        boxes.onAsked([&seen](TestSupport::MessageBoxAnswers::Asked const &asked) {
            seen << int(asked.answer);
        });
        QWidget window;
        auto ask = [&window] {
            return int(
                Utils::ask(&window,
                           Utils::question(QMessageBox::Warning, QStringLiteral("Close"),
                                           QStringLiteral("Save the changes?"),
                                           QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                           QMessageBox::Cancel, QMessageBox::No)));
        };
        QCOMPARE(ask(), answer);
        QCOMPARE(seen, QList<int> { answer });
        QCOMPARE(boxes.last().box.defaultButton, QMessageBox::Cancel);
        QCOMPARE(boxes.last().box.escapeButton, QMessageBox::No);
        // An answer set up goes first.
        boxes.answerNext(QMessageBox::Yes);
        QCOMPARE(ask(), int(QMessageBox::Yes));
        QCOMPARE(seen, (QList<int> { answer, int(QMessageBox::Yes) }));
        QCOMPARE(boxes.count(), 2);
    }

    // A box opened beside the window can be left on the screen for the
    // test to look at while the boxes run to their end are answered.
    void openedBoxesLeftOnScreen()
    {
        QWidget window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        TestSupport::MessageBoxAnswers boxes(TestSupport::MessageBoxAnswers::DefaultButton,
                                             TestSupport::MessageBoxAnswers::ShowOpened);
        QCOMPARE(Utils::ask(&window,
                            Utils::yesNoQuestion(QMessageBox::Question, QStringLiteral("Write"),
                                                 QStringLiteral("Write the factors?"))),
                 QMessageBox::No);
        Utils::MessageBoxRequest request;
        request.text = QStringLiteral("Busy");
        int answer = -1;
        Utils::dialogSeam().openMessageBox(
            &window, request, [&answer](QMessageBox::StandardButton given) { answer = given; });
        QPointer<QMessageBox> const box = window.findChild<QMessageBox *>();
        QVERIFY(box);
        QCOMPARE(box->text(), QStringLiteral("Busy"));
        QCOMPARE(boxes.count(), 1);
        box->button(QMessageBox::Ok)->click();
        QTRY_COMPARE(answer, int(QMessageBox::Ok));
        QTRY_VERIFY(!box);
    }

    // A box held open waits for the test's answer as a user would: the
    // asking code hears nothing until the test presses one of the box's
    // buttons over the window it was asked over; a box whose window went
    // meanwhile goes with it, unanswered.
    void heldBoxesWaitForTheTest()
    {
        QWidget window;
        auto *panel = new QWidget(&window);
        auto *other = new QWidget;
        TestSupport::MessageBoxAnswers boxes(TestSupport::MessageBoxAnswers::Declined,
                                             TestSupport::MessageBoxAnswers::HoldOpened);
        QList<int> answers;
        auto const record = [&answers](QMessageBox::StandardButton given) { answers << given; };
        Utils::showBox(
            panel, Utils::removalQuestion(QStringLiteral("Remove"), QStringLiteral("A?")), record);
        Utils::showBox(
            other,
            Utils::message(QMessageBox::Warning, QStringLiteral("Gone"), QStringLiteral("B")),
            record);
        QCoreApplication::processEvents();
        QVERIFY(answers.isEmpty());
        QCOMPARE(boxes.waiting().size(), 2);
        QVERIFY(boxes.waitingOver(&window));
        QCOMPARE(boxes.waitingOver(&window)->box.title, QStringLiteral("Remove"));
        QCOMPARE(boxes.waitingOver(&window)->parent.data(), panel);
        // Not a button of the box, nor a box over this window: nothing answered.
        QVERIFY(!boxes.answerWaiting(&window, QMessageBox::Yes));
        QVERIFY(!boxes.answerWaiting(new QWidget(&window), QMessageBox::Ok));
        QVERIFY(answers.isEmpty());
        QVERIFY(boxes.answerWaiting(&window, QMessageBox::Cancel));
        QCOMPARE(answers, QList<int> { int(QMessageBox::Cancel) });
        QVERIFY(!boxes.waitingOver(&window));
        delete other;
        QVERIFY(boxes.waiting().isEmpty());
        QCoreApplication::processEvents();
        QCOMPARE(answers.size(), 1);
        QCOMPARE(boxes.count(), 2);
    }

    // Boxes taken as dialogs reach the answers to dialogs as Qt's boxes,
    // the program's: a box run to its end gives the button the answer
    // pressed on it; one opened is shown and handed over, and its answer
    // comes once it is closed; both are kept as dialogs asked.
    void boxesTakenAsDialogs()
    {
        QWidget window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        {
            TestSupport::DialogAnswers answers;
            answers.takeBoxes();
            QString seen;
            answers.answerNext([&seen](QDialog *dialog) {
                auto *box = qobject_cast<QMessageBox *>(dialog);
                if (!box)
                    return int(QDialog::Rejected);
                seen = box->text();
                box->button(QMessageBox::Yes)->click();
                return box->result();
            });
            QCOMPARE(Utils::ask(&window,
                                Utils::yesNoQuestion(QMessageBox::Question, QStringLiteral("Write"),
                                                     QStringLiteral("Write the factors?"))),
                     QMessageBox::Yes);
            QCOMPARE(seen, QStringLiteral("Write the factors?"));
            openAndCancel(window, answers);
            if (QTest::currentTestFailed())
                return;
            QCOMPARE(answers.count(), 2);
            QVERIFY(answers.asked().at(0).run);
            QCOMPARE(answers.asked().at(1).className, QByteArray("QMessageBox"));
            QVERIFY(!answers.asked().at(1).run);
        }
        // The boxes are the seam's own again once the answers go.
        QVERIFY(Utils::dialogSeam().messageBox == Utils::defaultDialogSeam().messageBox);
        QVERIFY(Utils::dialogSeam().openMessageBox == Utils::defaultDialogSeam().openMessageBox);
    }

    // Only the boxes opened beside the window taken as dialogs: the box
    // answers in place still answer a box run to its end, and nothing of it
    // reaches the dialogs asked; a box opened is shown, handed over and kept
    // as a dialog opened. Both seam entries are put back when the answers go.
    void openedBoxesTakenAsDialogs()
    {
        QWidget window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        TestSupport::MessageBoxAnswers boxes;
        Utils::DialogSeam const held = Utils::dialogSeam();
        {
            TestSupport::DialogAnswers answers;
            answers.takeBoxes(TestSupport::DialogAnswers::Boxes::OpenedOnly);
            boxes.answerNext(QMessageBox::Yes);
            QCOMPARE(Utils::ask(&window,
                                Utils::yesNoQuestion(QMessageBox::Question, QStringLiteral("Write"),
                                                     QStringLiteral("Write the factors?"))),
                     QMessageBox::Yes);
            QCOMPARE(boxes.count(), 1);
            QCOMPARE(boxes.last().box.text, QStringLiteral("Write the factors?"));
            QCOMPARE(answers.count(), 0);
            openAndCancel(window, answers);
            if (QTest::currentTestFailed())
                return;
            QCOMPARE(boxes.count(), 1);
            QCOMPARE(answers.count(), 1);
            QCOMPARE(answers.last().className, QByteArray("QMessageBox"));
            QVERIFY(!answers.last().run);
        }
        QVERIFY(Utils::dialogSeam().messageBox == held.messageBox);
        QVERIFY(Utils::dialogSeam().openMessageBox == held.openMessageBox);
    }

    // The three shapes keep what their boxes show and whether they wait:
    // told and asked boxes are run to their end through the seam (asked,
    // the answer comes back), a shown box is opened and answered after
    // the call; each request says what the box holds: a message with OK
    // in plain text, a Yes/No question (No the default and the Escape
    // button, window modal), an OK/Cancel question (OK the default, Cancel
    // on Escape) and the removal question (critical, a window-modal sheet).
    void shapesAskTheSeam_data()
    {
        QTest::addColumn<int>("shape"); // 0 tell, 1 ask, 2 show
        QTest::addColumn<int>("kind"); // 0 message, 1 yes/no, 2 OK/Cancel, 3 removal
        QTest::addColumn<int>("icon");
        QTest::addColumn<int>("buttons");
        QTest::addColumn<int>("defaultButton");
        QTest::addColumn<int>("escapeButton");
        QTest::addColumn<int>("modality");
        QTest::addColumn<int>("windowType");
        int const okCancel = QMessageBox::Ok | QMessageBox::Cancel;
        QTest::newRow("tell a message")
            << 0 << 0 << int(QMessageBox::Information) << int(QMessageBox::Ok)
            << int(QMessageBox::NoButton) << int(QMessageBox::NoButton) << int(Qt::ApplicationModal)
            << int(Qt::Dialog);
        QTest::newRow("ask Yes or No")
            << 1 << 1 << int(QMessageBox::Critical) << int(QMessageBox::Yes | QMessageBox::No)
            << int(QMessageBox::No) << int(QMessageBox::No) << int(Qt::WindowModal)
            << int(Qt::Dialog);
        QTest::newRow("ask OK or Cancel")
            << 1 << 2 << int(QMessageBox::Question) << okCancel << int(QMessageBox::Ok)
            << int(QMessageBox::Cancel) << int(Qt::ApplicationModal) << int(Qt::Dialog);
        QTest::newRow("show the removal question")
            << 2 << 3 << int(QMessageBox::Critical) << okCancel << int(QMessageBox::Ok)
            << int(QMessageBox::Cancel) << int(Qt::WindowModal) << int(Qt::Sheet);
    }

    void shapesAskTheSeam()
    {
        QFETCH(int, shape);
        QFETCH(int, kind);
        QFETCH(int, icon);
        QWidget window;
        TestSupport::MessageBoxAnswers boxes;
        QString const title = QStringLiteral("Program");
        QString const text = QStringLiteral("<b>a.txt</b> was saved.");
        auto const shown = QMessageBox::Icon(icon);
        Utils::MessageBoxRequest const request = kind == 0 ? Utils::message(shown, title, text)
            : kind == 1 ? Utils::yesNoQuestion(shown, title, text)
            : kind == 2 ? Utils::okCancelQuestion(shown, title, text)
                        : Utils::removalQuestion(title, text);
        boxes.answerNext(QMessageBox::Ok);
        int answer = -1;
        if (shape == 0)
            Utils::tell(&window, request);
        else if (shape == 1)
            answer = Utils::ask(&window, request);
        else
            Utils::showBox(&window, request,
                           [&answer](QMessageBox::StandardButton given) { answer = given; });
        QCOMPARE(boxes.count(), 1);
        // A told box's answer goes nowhere; an asked one's comes back at
        // once; a shown one's after the call has returned.
        QCOMPARE(answer, shape == 1 ? int(QMessageBox::Ok) : -1);
        if (shape == 2)
            QTRY_COMPARE(answer, int(QMessageBox::Ok));
        Utils::MessageBoxRequest const asked = boxes.last().box;
        QCOMPARE(boxes.last().parent.data(), &window);
        QCOMPARE(int(asked.icon), icon);
        QCOMPARE(asked.title, title);
        QCOMPARE(asked.text, text);
        QCOMPARE(asked.textFormat, Qt::PlainText);
        QTEST(int(asked.buttons), "buttons");
        QTEST(int(asked.defaultButton), "defaultButton");
        QTEST(int(asked.escapeButton), "escapeButton");
        QTEST(int(asked.modality), "modality");
        QTEST(int(asked.flags & Qt::WindowType_Mask), "windowType");
    }

    // Each short form asks the seam's one chooser for its kind with the
    // caller's words, and hands back what the chooser answered.
    void fileChoosersAskTheSeam()
    {
        using Request = Utils::FileChooserRequest;
        TestSupport::FileChooserAnswers files;
        QWidget parent;
        files.answerNext(QStringLiteral("/a/one.pexa"));
        QCOMPARE(Utils::openFileName(&parent, QStringLiteral("Open File"), QStringLiteral("/a"),
                                     QStringLiteral("Readings (*.pexa)"), nullptr,
                                     QFileDialog::DontResolveSymlinks),
                 QStringLiteral("/a/one.pexa"));
        files.answerNext(QStringList { QStringLiteral("/a/x.csv"), QStringLiteral("/a/y.csv") });
        QCOMPARE(Utils::openFileNames(&parent, QStringLiteral("Import"), QStringLiteral("/a")),
                 (QStringList { QStringLiteral("/a/x.csv"), QStringLiteral("/a/y.csv") }));
        QString selected = QStringLiteral("Text (*.txt)");
        files.answerNext(QStringLiteral("/b/out.csv"), QStringLiteral("CSV (*.csv)"));
        QCOMPARE(Utils::saveFileName(&parent, QStringLiteral("Export"), QStringLiteral("/b"),
                                     QStringLiteral("CSV (*.csv);;Text (*.txt)"), &selected,
                                     QFileDialog::DontConfirmOverwrite),
                 QStringLiteral("/b/out.csv"));
        QCOMPARE(selected, QStringLiteral("CSV (*.csv)"));
        files.cancelNext();
        QCOMPARE(Utils::saveFileNameWithSuffix(&parent, QStringLiteral("Save File"),
                                               QStringLiteral("/c"),
                                               QStringLiteral("Readings (*.pexa)")),
                 QString());
        files.answerNext(QStringLiteral("/d"));
        QCOMPARE(Utils::existingFolder(&parent, QStringLiteral("Folder"), QStringLiteral("/")),
                 QStringLiteral("/d"));

        QCOMPARE(files.count(), 5);
        QList<Request::Kind> const kinds
            = { Request::OpenFile, Request::OpenFiles, Request::SaveFile, Request::SaveFile,
                Request::ExistingFolder };
        QStringList const captions = { "Open File", "Import", "Export", "Save File", "Folder" };
        QStringList const folders = { "/a", "/a", "/b", "/c", "/" };
        for (int i = 0; i < files.count(); ++i) {
            QCOMPARE(files.asked().at(i).request.kind, kinds.at(i));
            QCOMPARE(files.asked().at(i).request.caption, captions.at(i));
            QCOMPARE(files.asked().at(i).request.folder, folders.at(i));
            QCOMPARE(files.asked().at(i).parent.data(), &parent);
        }
        QCOMPARE(files.asked().at(0).request.options,
                 QFileDialog::Options(QFileDialog::DontResolveSymlinks));
        QCOMPARE(files.asked().at(2).selectedFilter, QStringLiteral("Text (*.txt)"));
        QCOMPARE(files.asked().at(2).request.options,
                 QFileDialog::Options(QFileDialog::DontConfirmOverwrite));
        QVERIFY(!files.asked().at(2).request.addFilterSuffix);
        QVERIFY(files.asked().at(3).request.addFilterSuffix);
        QCOMPARE(files.asked().at(3).request.filter, QStringLiteral("Readings (*.pexa)"));
        QCOMPARE(files.asked().at(4).request.options,
                 QFileDialog::Options(QFileDialog::ShowDirsOnly));
        QCOMPARE(files.pending(), 0);
    }

    // The colour chooser is Qt's colour dialog over its parent, run to its
    // end through the seam and starting at the colour given: what the user
    // picked with OK; an invalid colour for Cancel, and for a chooser that
    // went with its parent.
    void colourChooser_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<QColor>("chosen");
        QTest::newRow("picked") << 0 << QColor(Qt::green);
        QTest::newRow("cancelled") << 1 << QColor();
        QTest::newRow("parent gone") << 2 << QColor();
    }
    void colourChooser()
    {
        QFETCH(int, action);
        QFETCH(QColor, chosen);
        QPointer<QWidget> window = new QWidget;
        window->show();
        TestSupport::DialogAnswers answers;
        QColor started;
        bool overWindow = false;
        answers.actOnNext<QColorDialog>([&](QColorDialog *chooser) {
            started = chooser->currentColor();
            overWindow = chooser->parentWidget() == window.data();
            if (action == 2)
                delete window.data();
            else
                QVERIFY(TestSupport::DialogAnswers::pickColor(
                    chooser, action == 0 ? QColor(Qt::green) : QColor()));
        });
        QCOMPARE(Utils::chooseColor(window, QColor(Qt::red)), chosen);
        QCOMPARE(answers.count(), 1);
        QVERIFY(answers.last().run);
        QCOMPARE(answers.last().className, QByteArray("QColorDialog"));
        QCOMPARE(started, QColor(Qt::red));
        QVERIFY(overWindow);
        QVERIFY(answers.last().dialog.isNull()); // the chooser goes once answered
        delete window.data();
    }

    // A chooser opened beside the window is Qt's, built as asked, window
    // modal; the caller goes on, and the names come once it has closed:
    // none when cancelled, never once its parent has gone.
    void openedFileChooser()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QString const file = folder.filePath(QStringLiteral("cmf.csv"));
        QFile touched(file);
        QVERIFY(touched.open(QIODevice::WriteOnly));
        touched.close();
        QWidget window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        Utils::FileChooserRequest request;
        request.kind = Utils::FileChooserRequest::OpenFile;
        request.caption = QStringLiteral("Load");
        request.folder = folder.path();
        request.filter = QStringLiteral("Comma Separated Values (*.csv *.txt)");
        request.options = QFileDialog::DontUseNativeDialog;
        request.flags = Qt::Sheet;
        QList<QStringList> answers;
        bool hiddenWhenAnswered = false;
        QPointer<QFileDialog> dialog;
        auto record = [&](QStringList const &chosen) {
            answers << chosen;
            hiddenWhenAnswered = dialog && !dialog->isVisible();
        };
        Utils::dialogSeam().openFileChooser(&window, request, record);
        QVERIFY(answers.isEmpty());
        dialog = window.findChild<QFileDialog *>();
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->windowModality(), Qt::WindowModal);
        QCOMPARE(windowType(dialog), Qt::Sheet);
        QCOMPARE(dialog->fileMode(), QFileDialog::ExistingFile);
        QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptOpen);
        QCOMPARE(dialog->windowTitle(), request.caption);
        QCOMPARE(dialog->nameFilters(), QStringList { request.filter });
        QCOMPARE(dialog->directory().canonicalPath(), QDir(folder.path()).canonicalPath());
        QVERIFY(dialog->testOption(QFileDialog::DontUseNativeDialog));
        dialog->selectFile(file);
        static_cast<QDialog *>(dialog.data())->accept();
        QCOMPARE(answers.size(), 1);
        QCOMPARE(QFileInfo(answers.first().value(0)).canonicalFilePath(),
                 QFileInfo(file).canonicalFilePath());
        QVERIFY(hiddenWhenAnswered);
        QTRY_VERIFY(!dialog);

        // A folder chooser, cancelled.
        request.kind = Utils::FileChooserRequest::ExistingFolder;
        request.flags = Qt::Dialog;
        Utils::dialogSeam().openFileChooser(&window, request, record);
        dialog = window.findChild<QFileDialog *>();
        QVERIFY(dialog);
        QCOMPARE(dialog->fileMode(), QFileDialog::Directory);
        QCOMPARE(windowType(dialog), Qt::Dialog);
        QTest::keyClick(dialog, Qt::Key_Escape);
        QCOMPARE(answers.size(), 2);
        QVERIFY(answers.last().isEmpty());
        QTRY_VERIFY(!dialog);

        // A name to open that need not be there.
        request.kind = Utils::FileChooserRequest::OpenName;
        auto *parent = new QWidget;
        parent->show();
        Utils::dialogSeam().openFileChooser(parent, request, record);
        dialog = parent->findChild<QFileDialog *>();
        QVERIFY(dialog);
        QCOMPARE(dialog->fileMode(), QFileDialog::AnyFile);
        QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptOpen);
        delete parent;
        QVERIFY(!dialog);
        QCOMPARE(answers.size(), 2);
    }

    // A name typed and taken with Return while the name field's completion
    // list was opening: the chooser closes with its list open. The user's
    // next click on the window must reach its button, not close a list left
    // open after the chooser has gone.
    void chooserClosedWithItsCompletionOpen()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        for (char const *name : { "alpha-1.archive", "alpha-2.archive" }) {
            QFile touched(folder.filePath(QLatin1String(name)));
            QVERIFY(touched.open(QIODevice::WriteOnly));
        }
        QWidget window;
        auto *button = new QPushButton(QStringLiteral("Recover"), &window);
        button->setGeometry(20, 20, 120, 30);
        window.resize(300, 200);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        Utils::FileChooserRequest request;
        request.kind = Utils::FileChooserRequest::OpenFile;
        request.folder = folder.path();
        request.options = QFileDialog::DontUseNativeDialog;
        request.flags = Qt::Sheet;
        QWidget *popupWhenAnswered = nullptr;
        QStringList chosen;
        Utils::dialogSeam().openFileChooser(&window, request, [&](QStringList const &names) {
            chosen = names;
            popupWhenAnswered = QApplication::activePopupWidget();
        });
        QPointer<QFileDialog> dialog = window.findChild<QFileDialog *>();
        QVERIFY(dialog);
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        QVERIFY(name && name->completer());
        QTest::keyClicks(name, QStringLiteral("alpha"));
        // The list opens once the folder's names have been read (on a
        // thread of the file system model's).
        auto listOpen = [name] {
            name->completer()->complete();
            return QApplication::activePopupWidget()
                == static_cast<QWidget *>(name->completer()->popup());
        };
        QTRY_VERIFY(listOpen());
        // The whole name, as the last keys typed it before Return.
        name->setText(QStringLiteral("alpha-1.archive"));
        QVERIFY(QApplication::activePopupWidget());
        static_cast<QDialog *>(dialog.data())->accept();
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(popupWhenAnswered, nullptr);
        QCOMPARE(QApplication::activePopupWidget(), nullptr);
        // The click as the window system hands it over, before the chooser
        // is deleted.
        QVERIFY(dialog);
        QSignalSpy clicks(button, &QPushButton::clicked);
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, button->geometry().center());
        QCOMPARE(clicks.count(), 1);
        QTRY_VERIFY(!dialog);
    }

    // The one queue answers the chooser run to its end and the one opened
    // beside the window, in order; the opened one gets its answer from the
    // event loop, after the call, and none once its parent has gone.
    void fileChooserAnswersOpened()
    {
        TestSupport::FileChooserAnswers files;
        auto *parent = new QWidget;
        files.answerNext(QStringLiteral("/first.csv"));
        files.answerNext(QStringLiteral("/second"));
        files.cancelNext();
        files.answerNext(QStringLiteral("/unheard.csv"));
        Utils::FileChooserRequest request;
        request.kind = Utils::FileChooserRequest::ExistingFolder;
        request.flags = Qt::Sheet;
        QList<QStringList> answers;
        auto record = [&answers](QStringList const &chosen) { answers << chosen; };
        QCOMPARE(Utils::openFileName(parent, QStringLiteral("Open")), QStringLiteral("/first.csv"));
        Utils::dialogSeam().openFileChooser(parent, request, record);
        Utils::dialogSeam().openFileChooser(nullptr, request, record);
        QVERIFY(answers.isEmpty());
        QTRY_COMPARE(answers.size(), 2);
        QCOMPARE(answers.at(0), QStringList { QStringLiteral("/second") });
        QVERIFY(answers.at(1).isEmpty());
        Utils::dialogSeam().openFileChooser(parent, request, record);
        delete parent;
        // A zero timer set after it has run once the answer would have.
        bool later = false;
        QTimer::singleShot(0, [&later] { later = true; });
        QTRY_VERIFY(later);
        QCOMPARE(answers.size(), 2);
        QCOMPARE(files.count(), 4);
        QVERIFY(!files.asked().at(0).beside);
        QVERIFY(files.asked().at(1).beside);
        QCOMPARE(files.asked().at(1).request.kind, Utils::FileChooserRequest::ExistingFolder);
        QCOMPARE(files.asked().at(1).request.flags, Qt::WindowFlags(Qt::Sheet));
        QCOMPARE(files.pending(), 0);
    }

    // What a blocking chooser gave goes to the log in every kind, several
    // files too: a program watched from outside tells what the user chose.
    void blockingChooserLogsWhatWasChosen_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("picked");
        QTest::addColumn<bool>("accepted");
        using R = Utils::FileChooserRequest;
        QTest::newRow("one file") << int(R::OpenFile) << QStringList { "a.csv" } << true;
        QTest::newRow("two files") << int(R::OpenFiles) << QStringList { "a.csv", "b.csv" } << true;
        QTest::newRow("files, cancelled") << int(R::OpenFiles) << QStringList { "a.csv" } << false;
        QTest::newRow("folder, cancelled") << int(R::ExistingFolder) << QStringList() << false;
    }

    void blockingChooserLogsWhatWasChosen()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, picked);
        QFETCH(bool, accepted);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QStringList paths;
        for (QString const &name : picked) {
            QFile file(folder.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            paths << QFileInfo(file).canonicalFilePath();
        }
        Utils::FileChooserRequest request;
        request.kind = Utils::FileChooserRequest::Kind(kind);
        request.caption = QStringLiteral("Load");
        request.folder = QDir(folder.path()).canonicalPath();
        request.options = QFileDialog::DontUseNativeDialog;
        DialogLog log;
        bool answered = false;
        QTimer::singleShot(0, [&]() {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            answered = true;
            if (!accepted) {
                dialog->reject();
                return;
            }
            QStringList quoted;
            for (QString const &name : picked)
                quoted << QLatin1Char('"') + name + QLatin1Char('"');
            dialog->selectFile(quoted.join(QLatin1Char(' ')));
            static_cast<QDialog *>(dialog)->accept();
        });
        QStringList const chosen = Utils::dialogSeam().chooseFiles(nullptr, request);
        QVERIFY(answered);
        QStringList canonical;
        for (QString const &path : chosen)
            canonical << QFileInfo(path).canonicalFilePath();
        QCOMPARE(canonical, accepted ? paths : QStringList());
        QCOMPARE(log.lines().size(), 1);
        QString const line = log.lines().first();
        QVERIFY2(line.startsWith(QStringLiteral("chosen: ")), qPrintable(line));
        if (!accepted) {
            QCOMPARE(line, QStringLiteral("chosen: nothing"));
            return;
        }
        QStringList logged = line.mid(8).split(QLatin1Char(';'));
        for (QString &path : logged)
            path = QFileInfo(path).canonicalFilePath();
        QCOMPARE(logged, paths);
    }

    // Nested answers take over while they last; the outer ones, then the
    // real chooser, come back when they go.
    void fileChooserAnswersNest()
    {
        Utils::DialogSeam::ChooseFiles const real = Utils::dialogSeam().chooseFiles;
        {
            TestSupport::FileChooserAnswers outer;
            outer.answerNext(QStringLiteral("/outer"));
            {
                TestSupport::FileChooserAnswers inner;
                inner.answerNext(QStringLiteral("/inner"));
                QCOMPARE(Utils::openFileName(nullptr, QStringLiteral("Open")),
                         QStringLiteral("/inner"));
                QCOMPARE(inner.count(), 1);
            }
            QCOMPARE(outer.pending(), 1);
            QCOMPARE(Utils::openFileName(nullptr, QStringLiteral("Open")),
                     QStringLiteral("/outer"));
            QCOMPARE(outer.count(), 1);
        }
        QVERIFY(Utils::dialogSeam().chooseFiles == real);
    }
};

VISTREL_TEST(TestDialogSeam)
#include "tst_dialogseam.moc"
