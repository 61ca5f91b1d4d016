// A panel taller than a small screen leaves it: the scroll area around it
// asks for the panel's width with room for its scroll bar but little
// height, so that a window around it fits the screen; given less height
// than the panel needs, it scrolls up and down, never sideways.
#include <testsupport/testregistry.h>
#include <utils/widgets/scrollpanel.h>

#include <QLabel>
#include <QScrollBar>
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
};

VISTREL_TEST(TestScrollPanel)
#include "tst_scrollpanel.moc"
