/*
 * Checks a pop-up frame that deletes itself on closing and can be brought back onto the desktop.
 * Its placement rules are tested as a table against a static function with a fixed desktop of 800
 * by 600, so those results do not depend on the real screen; another test uses the real desktop.
 * Pop-ups that delete themselves are made with new and watched through a guarded pointer, while
 * those on the stack have that attribute turned off first.
 */
#include <testsupport/testregistry.h>
#include <utils/widgets/popupwidget.h>

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTest>

class TestPopupWidget : public QObject
{
    Q_OBJECT

private slots:
    void isADeletingPopup()
    {
        auto *popup = new PopupWidget;
        QVERIFY(popup->windowFlags() & Qt::Popup);
        QVERIFY(popup->testAttribute(Qt::WA_DeleteOnClose));
        QCOMPARE(popup->frameShape(), QFrame::StyledPanel);
        QCOMPARE(popup->frameShadow(), QFrame::Plain);
        QPointer<PopupWidget> guard = popup;
        popup->show();
        QVERIFY(QTest::qWaitForWindowExposed(popup));
        popup->close();
        // Deletion on close is deferred to the event loop, so the test polls until the guard turns
        // null.
        QTRY_VERIFY(!guard);
    }

    void clickOutsideClosesIt()
    {
        QWidget owner;
        owner.resize(400, 300);
        owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner));
        QPointer<PopupWidget> popup = new PopupWidget(&owner);
        popup->setGeometry(10, 10, 100, 50);
        popup->show();
        QVERIFY(QTest::qWaitForWindowExposed(popup));
        // The point is relative to the pop-up, which is 100 by 50, so (300, 200) lies well outside
        // it.
        QTest::mouseClick(popup, Qt::LeftButton, Qt::NoModifier, QPoint(300, 200));
        QTRY_VERIFY(!popup);
    }

    void placement_data()
    {
        QTest::addColumn<QRect>("popup");
        QTest::addColumn<bool>("rightToLeft");
        QTest::addColumn<QPoint>("expected");
        // Desktop (0, 0) to (799, 599).
        QTest::newRow("inside") << QRect(10, 10, 100, 100) << false << QPoint(10, 10);
        // 700 + 100 - 1 = 799, the last column, so a pop-up that just touches the edge is not
        // moved.
        QTest::newRow("touching edges") << QRect(700, 500, 100, 100) << false << QPoint(700, 500);
        QTest::newRow("past the right edge")
            << QRect(750, 10, 100, 100) << false << QPoint(700, 10);
        // Aligning to the right edge would give 800 - 900 = -100; the left edge takes priority, so
        // x becomes 0.
        QTest::newRow("wider than the desktop")
            << QRect(750, 10, 900, 100) << false << QPoint(0, 10);
        QTest::newRow("left of the desktop") << QRect(-30, 10, 100, 100) << false << QPoint(0, 10);
        QTest::newRow("top below the bottom")
            << QRect(10, 650, 100, 100) << false << QPoint(10, 500);
        // A top of 600 is one row below the last, 599; the pop-up goes to 600 - 100 = 500.
        QTest::newRow("short one flips above")
            << QRect(10, 600, 100, 100) << false << QPoint(10, 500);
        QTest::newRow("bottom past the bottom")
            << QRect(10, 550, 100, 100) << false << QPoint(10, 500);
        // Vertically the bottom edge counts: 600 - 700 = -100, so the top is cut off, unlike the
        // left side of a pop-up that is too wide.
        QTest::newRow("taller than the desktop")
            << QRect(10, 50, 100, 700) << false << QPoint(10, -100);
        QTest::newRow("above the top") << QRect(10, -20, 100, 100) << false << QPoint(10, 0);
        QTest::newRow("rtl left of the desktop")
            << QRect(-30, 10, 100, 100) << true << QPoint(0, 10);
        QTest::newRow("rtl past the right edge")
            << QRect(750, 10, 100, 100) << true << QPoint(700, 10);
        // Moved left by its own width, 820 - 100 = 720, and not aligned to the edge at 700.
        QTest::newRow("rtl starting past the right")
            << QRect(820, 10, 100, 100) << true << QPoint(720, 10);
    }

    void placement()
    {
        QFETCH(QRect, popup);
        QFETCH(bool, rightToLeft);
        QFETCH(QPoint, expected);
        QCOMPARE(PopupWidget::adjustedPosition(popup, QRect(0, 0, 800, 600), rightToLeft),
                 expected);
    }

    void adjustMovesAShownPopupOntoTheDesktop()
    {
        const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
        PopupWidget popup;
        // The object is on the stack, so closing it must not delete it.
        popup.setAttribute(Qt::WA_DeleteOnClose, false);
        // Starts 20 pixels before the last column, so with a width of 100 it sticks out by 79.
        popup.setGeometry(desktop.right() - 20, desktop.top() + 10, 100, 60);
        popup.adjustWithinDesktop();
        // right() is the last column inside a rectangle, left + width - 1, so the two edges
        // compare directly.
        QCOMPARE(popup.geometry().right(), desktop.right());
        QCOMPARE(popup.size(), QSize(100, 60));

        PopupWidget hidden;
        hidden.setAttribute(Qt::WA_DeleteOnClose, false);
        hidden.setAttribute(Qt::WA_DontShowOnScreen);
        hidden.setGeometry(desktop.right() - 20, desktop.top() + 10, 100, 60);
        hidden.adjustWithinDesktop();
        // With the same start but kept off the screen by its attribute, the pop-up stays where it
        // was put.
        QCOMPARE(hidden.pos(), QPoint(desktop.right() - 20, desktop.top() + 10));
    }
};

VISTREL_TEST(TestPopupWidget)
#include "tst_popupwidget.moc"
