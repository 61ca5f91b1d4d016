// A panel taller than a small screen leaves it: the scroll area around it
// asks for the panel's width with room for its scroll bar but little
// height, so that a window around it fits the screen; given less height
// than the panel needs, it scrolls up and down, never sideways. A stack of
// pages scrolls by the page it shows: a short page under a tall hidden one
// shows no scroll bar over empty room.
#include <testsupport/testregistry.h>
#include <utils/widgets/scrollpanel.h>

#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTest>
#include <QVBoxLayout>

class TestScrollPanel : public QObject
{
    Q_OBJECT

private slots:
    void asksForWidthNotHeight()
    {
        auto *panel = new QWidget;
        auto *layout = new QVBoxLayout(panel);
        for (int row = 0; row < 30; ++row) {
            auto *label = new QLabel(QStringLiteral("Row %1 of a tall settings panel").arg(row));
            label->setMinimumHeight(24);
            layout->addWidget(label);
        }
        Utils::ScrollPanel area(panel);
        QSize const needed = panel->minimumSizeHint();
        QVERIFY(needed.height() > 700);
        int const bar = area.verticalScrollBar()->sizeHint().width();
        QCOMPARE(area.minimumSizeHint().width(), needed.width() + bar);
        QVERIFY(area.minimumSizeHint().height() < 100);
        QCOMPARE(area.sizeHint().height(), panel->sizeHint().expandedTo(needed).height());

        area.resize(area.minimumSizeHint().width(), 300);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        QTRY_VERIFY(area.verticalScrollBar()->isVisible());
        QVERIFY(!area.horizontalScrollBar()->isVisible());
        // The panel keeps its whole width beside the scroll bar.
        QVERIFY(panel->width() >= needed.width());
    }

    // A page of three buttons and a page of 30 rows, the tall one added
    // after the area is made (as forms add their viewers), at 300 pixels
    // high: the short page shows without a scroll bar, the tall one
    // scrolls, and the short one shown again does not.
    void stackScrollsByItsShownPage()
    {
        auto *stack = new QStackedWidget;
        auto *shortPage = new QWidget;
        auto *buttons = new QVBoxLayout(shortPage);
        for (int row = 0; row < 3; ++row)
            buttons->addWidget(new QPushButton(QStringLiteral("Create %1").arg(row)));
        stack->addWidget(shortPage);
        Utils::ScrollPanel area(stack);
        auto *tallPage = new QWidget;
        auto *rows = new QVBoxLayout(tallPage);
        for (int row = 0; row < 30; ++row) {
            auto *label = new QLabel(QStringLiteral("Row %1 of a tall viewer").arg(row));
            label->setMinimumHeight(24);
            rows->addWidget(label);
        }
        stack->addWidget(tallPage);
        stack->setCurrentWidget(shortPage);
        area.resize(400, 300);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        QVERIFY(shortPage->minimumSizeHint().height() < 200);
        QVERIFY(tallPage->minimumSizeHint().height() > 700);
        QTRY_COMPARE(stack->height(), area.viewport()->height());
        QVERIFY(!area.verticalScrollBar()->isVisible());

        stack->setCurrentWidget(tallPage);
        QTRY_VERIFY(area.verticalScrollBar()->isVisible());
        QVERIFY(stack->height() >= tallPage->minimumSizeHint().height());

        stack->setCurrentWidget(shortPage);
        QTRY_VERIFY(!area.verticalScrollBar()->isVisible());
        QCOMPARE(stack->height(), area.viewport()->height());
    }
};

VISTREL_TEST(TestScrollPanel)
#include "tst_scrollpanel.moc"
