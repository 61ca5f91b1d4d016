#include <modalanswers.h>
#include <testregistry.h>
#include <utils/dialogseam.h>

#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

// The dialogs every program and plug-in answers through: the platform's
// boxes by default, as sheets of the asking widget's window.
class TestDialogSeam : public QObject
{
    Q_OBJECT

private slots:
    // Yes is the only answer that agrees; Escape and the default button
    // (Return) say No.
    void question_data()
    {
        QTest::addColumn<int>("action"); // 0 click Yes, 1 click No, 2 Escape, 3 Return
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
        TestSupport::whenModal<QMessageBox>([&](QMessageBox *box) {
            title = box->windowTitle();
            text = box->text();
            parent = box->parentWidget();
            modality = box->windowModality();
            if (action == 0)
                box->button(QMessageBox::Yes)->click();
            else if (action == 1)
                box->button(QMessageBox::No)->click();
            else
                QTest::keyClick(box, action == 2 ? Qt::Key_Escape : Qt::Key_Return);
        });
        QCOMPARE(
            int(Utils::dialogSeam().question(asking, QMessageBox::Question, QStringLiteral("Write"),
                                             QStringLiteral("Write the factors?"))),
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
        TestSupport::whenModal<QMessageBox>([&](QMessageBox *box) {
            text = box->text();
            format = box->textFormat();
            parent = box->parentWidget();
            box->button(QMessageBox::Ok)->click();
        });
        Utils::dialogSeam().showMessage(&window, QMessageBox::Warning, QStringLiteral("Save"),
                                        QStringLiteral("<b>a.txt</b> was not written."));
        QCOMPARE(text, QStringLiteral("<b>a.txt</b> was not written."));
        QCOMPARE(format, Qt::PlainText);
        QCOMPARE(parent, &window);
    }

    // A test's replacement holds for the whole process until it puts the
    // previous dialogs back.
    void replacedForAWhile()
    {
        Utils::DialogSeam const previous = Utils::dialogSeam();
        Utils::dialogSeam().question = [](QWidget *, QMessageBox::Icon, QString const &,
                                          QString const &) { return QMessageBox::Yes; };
        QCOMPARE(Utils::dialogSeam().question(nullptr, QMessageBox::Question, QString(), QString()),
                 QMessageBox::Yes);
        Utils::dialogSeam() = previous;
        QVERIFY(Utils::dialogSeam().question == Utils::defaultDialogSeam().question);
    }
};

VISTREL_TEST(TestDialogSeam)
#include "tst_dialogseam.moc"
