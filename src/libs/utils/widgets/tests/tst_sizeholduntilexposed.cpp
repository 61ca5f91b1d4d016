// A dialog that its layout sizes, whose content changes between its show
// and the moment the window system shows it on the screen (a meter's
// answer that came as it opened), keeps the size it was shown at until
// then, and takes its content's size once shown: a resize in between went
// out with the place a window manager had the dialog at while it framed
// it, the screen's corner, and left it there. Hidden before it was shown
// on the screen, it opens next at its content's size.
#include <testsupport/testregistry.h>
#include <utils/widgets/sizeholduntilexposed.h>

#include <QDialog>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>

namespace {

class HeldDialog : public QDialog
{
public:
    HeldDialog()
    {
        auto *layout = new QVBoxLayout(this);
        layout->setSizeConstraint(QLayout::SetFixedSize);
        content = new QLabel(QStringLiteral("Waiting for the meter to answer..."), this);
        content->setMinimumSize(200, 100);
        layout->addWidget(content);
    }

    QLabel *content;

protected:
    void showEvent(QShowEvent *event) override
    {
        QDialog::showEvent(event);
        Utils::SizeHoldUntilExposed::hold(this);
    }
};

// Lays out what changed, as the event loop would, but hands over nothing
// from the window system: the dialog is not yet shown on the screen.
void layOut()
{
    for (int round = 0; round < 2; ++round)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

} // namespace

class TestSizeHoldUntilExposed : public QObject
{
    Q_OBJECT

private slots:
    void keepsItsSizeUntilShownOnScreen_data()
    {
        QTest::addColumn<QSize>("content");
        QTest::newRow("wider") << QSize(320, 100);
        QTest::newRow("narrower") << QSize(120, 100);
        QTest::newRow("taller") << QSize(200, 180);
        QTest::newRow("shorter") << QSize(200, 40);
    }

    void keepsItsSizeUntilShownOnScreen()
    {
        QFETCH(QSize, content);
        HeldDialog dialog;
        dialog.show();
        QVERIFY2(!dialog.windowHandle()->isExposed(),
                 "the platform showed the dialog on the screen at once: nothing to hold");
        QSize const shown = dialog.size();
        dialog.content->setMinimumSize(content);
        dialog.content->setMaximumSize(content);
        layOut();
        QCOMPARE(dialog.size(), shown);

        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QSize const wanted = dialog.layout()->totalSizeHint();
        QVERIFY(wanted != shown);
        QTRY_COMPARE(dialog.size(), wanted);
        // From then on it follows its content at once.
        dialog.content->setMinimumSize(QSize(260, 140));
        dialog.content->setMaximumSize(QSize(260, 140));
        layOut();
        QCOMPARE(dialog.size(), dialog.layout()->totalSizeHint());
    }

    // Hidden while held, it opens next at the size of what it holds then,
    // and holds that one until it is shown on the screen.
    void hiddenWhileHeldOpensAtItsContentsSize()
    {
        HeldDialog dialog;
        dialog.show();
        QVERIFY(!dialog.windowHandle()->isExposed());
        QSize const shown = dialog.size();
        dialog.content->setMinimumSize(QSize(320, 160));
        layOut();
        QCOMPARE(dialog.size(), shown);
        dialog.hide();
        dialog.show();
        QSize const again = dialog.size();
        QVERIFY(again != shown);
        QCOMPARE(again, dialog.layout()->totalSizeHint());
        dialog.content->setMinimumSize(QSize(200, 100));
        dialog.content->setMaximumSize(QSize(200, 100));
        layOut();
        QCOMPARE(dialog.size(), again);
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTRY_COMPARE(dialog.size(), dialog.layout()->totalSizeHint());
    }
};

VISTREL_TEST(TestSizeHoldUntilExposed)
#include "tst_sizeholduntilexposed.moc"
