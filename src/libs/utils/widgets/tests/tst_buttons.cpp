/*
 * Checks three button widgets by what a caller or user can observe: one that mirrors a QAction,
 * one with a separate menu area, and one that plays frames cut from a single image. Each test slot
 * builds its own widgets on the stack, so no state passes from one to the next. Before sending
 * mouse clicks, or ticks that should count, a test shows the widget and waits until its window is
 * exposed.
 */
#include <testsupport/testregistry.h>
#include <utils/widgets/actionbutton.h>
#include <utils/widgets/animatedtoolbutton.h>
#include <utils/widgets/splitbutton.h>

#include <QAction>
#include <QFrame>
#include <QMenu>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

class TestButtons : public QObject
{
    Q_OBJECT

private slots:
    void actionButtonMirrorsItsAction()
    {
        QAction action(QStringLiteral("Read"));
        action.setToolTip(QStringLiteral("Read the meter"));
        action.setCheckable(true);
        ActionButton button;
        button.setAction(&action);
        QCOMPARE(button.text(), QStringLiteral("Read"));
        QCOMPARE(button.toolTip(), QStringLiteral("Read the meter"));
        QVERIFY(button.isCheckable());

        action.setEnabled(false);
        QVERIFY(!button.isEnabled());
        action.setEnabled(true);
        action.setChecked(true);
        QVERIFY(button.isChecked());
        action.setChecked(false);

        button.show();
        QVERIFY(QTest::qWaitForWindowExposed(&button));
        // The spy watches the action, not the button, so the count proves that the click travels
        // through to the action.
        QSignalSpy triggered(&action, &QAction::triggered);
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(triggered.count(), 1);

        // A new action cuts the old one loose.
        QAction other(QStringLiteral("Other"));
        button.setAction(&other);
        QTest::mouseClick(&button, Qt::LeftButton);
        // Still 1: the second click no longer reaches the old action.
        QCOMPARE(triggered.count(), 1);
        action.setText(QStringLiteral("Changed"));
        QCOMPARE(button.text(), QStringLiteral("Other"));
    }

    void splitButtonHasAMenuPart()
    {
        SplitButton button;
        QMenu menu;
        menu.addAction(QStringLiteral("Option"));
        button.setMenu(&menu);
        button.resize(100, 30);
        button.show();
        QVERIFY(QTest::qWaitForWindowExposed(&button));
        auto *separator = button.findChild<QFrame *>();
        QVERIFY(separator);
        // The corners are inclusive: x 82 to 84 is 3 pixels wide, with 15 pixels left of the 100
        // for the menu part, and y 4 to 25 leaves 4 pixels free above and below in a height of 30.
        QCOMPARE(separator->geometry(), QRect(QPoint(82, 4), QPoint(84, 25)));

        QSignalSpy clicked(&button, &QPushButton::clicked);
        // x = 50 lies left of the separator at 82, so this is a plain click and the menu must stay
        // closed.
        QTest::mouseClick(&button, Qt::LeftButton, Qt::NoModifier, QPoint(50, 15));
        QCOMPARE(clicked.count(), 1);
        QVERIFY(!menu.isVisible());

        QTest::keyClick(&button, Qt::Key_Return);
        QCOMPARE(clicked.count(), 2);
        QVERIFY(!menu.isVisible());

        // The menu runs its own loop: close it as soon as it shows.
        bool shown = false;
        // Queued before the press, because the press does not return until the menu has closed; a
        // timer set after it would come too late.
        QTimer::singleShot(0, &menu, [&] {
            shown = menu.isVisible();
            menu.close();
        });
        // x = 90 lies right of the separator: the menu opens and the clicked count stays at 2.
        QTest::mousePress(&button, Qt::LeftButton, Qt::NoModifier, QPoint(90, 15));
        QVERIFY(shown);
        QCOMPARE(clicked.count(), 2);
    }

    void animatedButtonStepsThroughItsSheet()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // A sheet of 2 x 2 frames of 16 pixels, each its own colour.
        QPixmap sheet(32, 32);
        QPainter painter(&sheet);
        const QColor colours[] = { Qt::red, Qt::green, Qt::blue, Qt::yellow };
        // Frames run row by row: i = 2 gives column 0, row 1, so blue starts at (0, 16).
        for (int i = 0; i < 4; ++i)
            painter.fillRect((i % 2) * 16, (i / 2) * 16, 16, 16, colours[i]);
        painter.end();
        const QString path = dir.filePath(QStringLiteral("busy.png"));
        QVERIFY(sheet.save(path));

        AnimatedToolButton button;
        button.setIconSize(QSize(16, 16));
        QCOMPARE(button.iconDimensions(), 16);
        button.setIcons(path);
        QCOMPARE(button.icons(), path);
        // 32 / 16 gives 2 columns and 2 rows, hence 4 frames.
        QCOMPARE(button.frameCount(), 4);
        auto frameColour = [&] { return button.icon().pixmap(16, 16).toImage().pixelColor(8, 8); };
        QCOMPARE(frameColour(), QColor(Qt::red));

        // Hidden: ticks do not advance.
        button.slotTimerUpdate();
        QCOMPARE(button.currentFrame(), 0);

        button.show();
        QVERIFY(QTest::qWaitForWindowExposed(&button));
        button.slotTimerUpdate();
        QCOMPARE(button.currentFrame(), 1);
        QCOMPARE(frameColour(), QColor(Qt::green));
        // Two ticks lead from frame 1 to frame 3, the last; the tick after that wraps round to 0.
        button.slotTimerUpdate();
        button.slotTimerUpdate();
        QCOMPARE(frameColour(), QColor(Qt::yellow));
        button.slotTimerUpdate();
        QCOMPARE(button.currentFrame(), 0);

        button.start();
        // Here the button's own timer must advance the frames, unlike the ticks called by hand
        // above, so the test polls.
        QTRY_VERIFY(button.currentFrame() > 0);
        button.stop();
        QCOMPARE(button.currentFrame(), 0);
        QCOMPARE(frameColour(), QColor(Qt::red));
    }
};

VISTREL_TEST(TestButtons)
#include "tst_buttons.moc"
