/*
 * Drives page slides in a three-page stack and checks where they end. A slide runs asynchronously,
 * so the tests start one and wait for animationFinished before they look at the current page.
 * Requests that must do nothing are checked through isSliding and the signal count instead.
 */
#include <testsupport/testregistry.h>
#include <utils/widgets/slidingstackedwidget.h>

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

class TestSlidingStackedWidget : public QObject
{
    Q_OBJECT

private:
    // Adds pages 0 to 2 and shows the stack; the caller still has to wait for exposure.
    static void fill(SlidingStackedWidget &stack)
    {
        for (int i = 0; i < 3; ++i)
            stack.addWidget(new QLabel(QStringLiteral("page %1").arg(i)));
        stack.setSpeed(40);
        stack.resize(200, 100);
        stack.show();
    }

private slots:
    void slidesToTheNextPage()
    {
        SlidingStackedWidget stack;
        fill(stack);
        QVERIFY(QTest::qWaitForWindowExposed(&stack));
        QSignalSpy finished(&stack, &SlidingStackedWidget::animationFinished);
        // The slide moves the outgoing page, so its position is noted to check that it is put back
        // afterwards.
        const QPoint before = stack.widget(0)->pos();
        stack.slideInNext();
        QVERIFY(stack.isSliding());
        // A second request while sliding is ignored.
        stack.slideInIdx(2);
        QVERIFY(finished.wait(2000));
        QCOMPARE(finished.count(), 1);
        QCOMPARE(stack.currentIndex(), 1);
        QVERIFY(stack.widget(0)->isHidden());
        QCOMPARE(stack.widget(0)->pos(), before);
        QVERIFY(!stack.isSliding());
    }

    void endsAndWrapping()
    {
        SlidingStackedWidget stack;
        fill(stack);
        QVERIFY(QTest::qWaitForWindowExposed(&stack));
        stack.setCurrentIndex(2);
        QSignalSpy finished(&stack, &SlidingStackedWidget::animationFinished);
        // Page 2 is the last one, and without wrapping there is no next page to slide to.
        stack.slideInNext();
        QVERIFY(!stack.isSliding());
        QCOMPARE(stack.currentIndex(), 2);

        // Sliding to the current page does nothing.
        stack.slideInIdx(2);
        QVERIFY(!stack.isSliding());
        QCOMPARE(finished.count(), 0);

        stack.setWrap(true);
        stack.setVerticalMode();
        stack.slideInNext();
        QVERIFY(finished.wait(2000));
        QCOMPARE(stack.currentIndex(), 0);

        // This must follow the wait above, since a request made during a slide is ignored. From
        // page 0 the previous page wraps round to 2.
        stack.slideInPrev();
        QVERIFY(finished.wait(2000));
        QCOMPARE(stack.currentIndex(), 2);
    }
};

VISTREL_TEST(TestSlidingStackedWidget)
#include "tst_slidingstackedwidget.moc"
