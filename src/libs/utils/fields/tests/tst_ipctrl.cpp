/*
 * Drives a shown IPCtrl with simulated keys and checks which octet has focus, what text each one
 * keeps and whether TypedField accepts the result. Each test shows its own editor and waits for
 * exposure before typing, since focus needs a window on screen. Later steps build on the text and
 * focus that earlier keys left, so their order matters.
 */
#include <testsupport/testregistry.h>
#include <utils/fields/ipctrl.h>
#include <utils/fields/typedfield.h>

#include <QLineEdit>
#include <QTest>

class TestIPCtrl : public QObject
{
    Q_OBJECT

private slots:
    void typingMovesThroughTheOctets()
    {
        IPCtrl editor;
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        QCOMPARE(editor.maximumWidth(), 120);
        QLineEdit *first = editor.octet(0);
        first->setFocus();
        QTest::keyClicks(first, QStringLiteral("192"));
        QCOMPARE(first->text(), QStringLiteral("192"));
        // The third digit moves focus on; the check polls, so a move made through the event loop
        // also passes.
        QTRY_VERIFY(editor.octet(1)->hasFocus());

        QTest::keyClicks(editor.octet(1), QStringLiteral("168"));
        QTRY_VERIFY(editor.octet(2)->hasFocus());
        // "0" fills an empty octet and moves on; "00" is never accepted.
        QTest::keyClick(editor.octet(2), Qt::Key_0);
        QCOMPARE(editor.octet(2)->text(), QStringLiteral("0"));
        QTRY_VERIFY(editor.octet(3)->hasFocus());
        // An octet above 255 is kept as typed and refused with its reason,
        // never cut to "25".
        QTest::keyClicks(editor.octet(3), QStringLiteral("256"));
        QCOMPARE(editor.octet(3)->text(), QStringLiteral("256"));
        // The address carries the refused octet as typed, so a caller must check acceptance
        // separately.
        QCOMPARE(editor.address(), QStringLiteral("192.168.0.256"));
        QCOMPARE(Utils::TypedField::refusal(editor.octet(3)),
                 QStringLiteral("Must be from 0 to 255."));
        QVERIFY(!Utils::TypedField::allAccepted(&editor));
        // Removing the 6 leaves "25", which is in range, so the whole editor is accepted again.
        QTest::keyClick(editor.octet(3), Qt::Key_Backspace);
        QVERIFY(Utils::TypedField::allAccepted(&editor));
    }

    void periodAndArrowsMove()
    {
        IPCtrl editor;
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        QLineEdit *second = editor.octet(1);
        second->setFocus();
        QTest::keyClicks(second, QStringLiteral("10"));
        // Two digits leave room for a third, so the period makes the move and enters neither
        // octet.
        QTest::keyClick(second, Qt::Key_Period);
        QCOMPARE(second->text(), QStringLiteral("10"));
        QTRY_VERIFY(editor.octet(2)->hasFocus());
        QCOMPARE(editor.octet(2)->text(), QString());

        // Backspace in an empty octet goes to the end of the previous one.
        QTest::keyClick(editor.octet(2), Qt::Key_Backspace);
        QTRY_VERIFY(second->hasFocus());
        QCOMPARE(second->cursorPosition(), 2);

        editor.octet(0)->setFocus();
        // There is no octet before the first, so focus stays.
        QTest::keyClick(editor.octet(0), Qt::Key_Backspace);
        QVERIFY(editor.octet(0)->hasFocus());

        QTest::keyClick(editor.octet(0), Qt::Key_Right);
        QTRY_VERIFY(second->hasFocus());
        // With the cursor before "10", Left has no digit to cross and leaves the octet.
        second->setCursorPosition(0);
        QTest::keyClick(second, Qt::Key_Left);
        QTRY_VERIFY(editor.octet(0)->hasFocus());
    }
};

VISTREL_TEST(TestIPCtrl)
#include "tst_ipctrl.moc"
