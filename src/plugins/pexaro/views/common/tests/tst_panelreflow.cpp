// A view's panels stay beside its chart while the window has the room for
// them, and go under it when a part beside the view (the inspector) takes
// that room: the window's content then needs no more width than the window
// has, and no part is squeezed below the width it needs.
#include <pexaro/views/common/viewframe.h>
#include <testsupport/testregistry.h>
#include <utils/widgets/skinnysplitter.h>

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTest>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

QWidget *partOfWidth(int width, int height, QWidget *parent)
{
    auto *part = new QWidget(parent);
    part->setMinimumSize(width, height);
    return part;
}

} // namespace

class TestPanelReflow : public QObject
{
    Q_OBJECT

private slots:
    void panelsGoUnderTheChartOnlyWithoutRoom()
    {
        // The window: its content scrolls in an area 640 pixels wide; in it
        // the view and, beside it, a part 250 pixels wide that shows later.
        QScrollArea window;
        window.setFrameShape(QFrame::NoFrame);
        window.setWidgetResizable(true);
        window.resize(640, 480);
        auto *content = new QSplitter(Qt::Horizontal);
        window.setWidget(content);
        auto *view = new QWidget(content);
        auto *splitter = new Utils::SkinnySplitter(Qt::Horizontal, view);
        Pexaro::Internal::ViewFrame const frame = Pexaro::Internal::frameView(view, splitter);
        QWidget *const chart = partOfWidth(300, 150, frame.left);
        QWidget *const panel = partOfWidth(200, 100, frame.panels);
        Pexaro::Internal::fillView(frame, new QToolBar(view), chart, { panel });
        QWidget *const beside = partOfWidth(250, 100, content);
        beside->hide();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // Side by side the chart and the panel need about 520 pixels: there
        // is room, and they stay side by side.
        QTRY_COMPARE(splitter->orientation(), Qt::Horizontal);
        QCOMPARE(window.horizontalScrollBar()->maximum(), 0);
        QVERIFY(chart->width() >= 300 && panel->width() >= 200);
        QVERIFY(panel->mapTo(view, QPoint()).x()
                >= chart->mapTo(view, QPoint()).x() + chart->width());

        // The part beside the view takes 250 of them: the panel goes under
        // the chart, and nothing is squeezed or scrolls across.
        beside->show();
        QTRY_COMPARE(splitter->orientation(), Qt::Vertical);
        QTRY_COMPARE(window.horizontalScrollBar()->maximum(), 0);
        QVERIFY2(beside->width() >= 250, qPrintable(QString::number(beside->width())));
        QVERIFY(chart->width() >= 300 && panel->width() >= 200);
        QVERIFY(panel->mapTo(view, QPoint()).y()
                >= chart->mapTo(view, QPoint()).y() + chart->height());

        // The part goes again: the panel comes back beside the chart.
        beside->hide();
        QTRY_COMPARE(splitter->orientation(), Qt::Horizontal);
        QCOMPARE(window.horizontalScrollBar()->maximum(), 0);
        QVERIFY(panel->mapTo(view, QPoint()).x()
                >= chart->mapTo(view, QPoint()).x() + chart->width());
    }

    // A part beside the view that would let itself be squeezed (a sidebar
    // whose lists cut their texts) keeps the width it asks for: the view
    // asks only for its wider part, takes what is left and puts its panel
    // under the chart (it asked for both side by side, and the part gave
    // way).
    void partBesideKeepsItsWidth()
    {
        QWidget window;
        window.resize(640, 480);
        auto *content = new QSplitter(Qt::Horizontal, &window);
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(content);
        auto *side = new QLabel(QStringLiteral("x").repeated(20), content);
        side->setMinimumWidth(100);
        QSizePolicy fixed = side->sizePolicy();
        fixed.setHorizontalStretch(0);
        side->setSizePolicy(fixed);
        int const asked = side->sizeHint().width();
        QVERIFY(asked > 150 && asked < 300);
        auto *view = new QWidget(content);
        QSizePolicy stretching = view->sizePolicy();
        stretching.setHorizontalStretch(1);
        view->setSizePolicy(stretching);
        auto *splitter = new Utils::SkinnySplitter(Qt::Horizontal, view);
        Pexaro::Internal::ViewFrame const frame = Pexaro::Internal::frameView(view, splitter);
        QWidget *const chart = partOfWidth(300, 150, frame.left);
        QWidget *const panel = partOfWidth(640 - asked - 300 + 40, 100, frame.panels);
        Pexaro::Internal::fillView(frame, new QToolBar(view), chart, { panel });
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QTRY_COMPARE(splitter->orientation(), Qt::Vertical);
        QCOMPARE(side->width(), asked);
        QVERIFY(chart->width() >= 300 && panel->width() >= panel->minimumWidth());
    }
};

VISTREL_TEST(TestPanelReflow)
#include "tst_panelreflow.moc"
