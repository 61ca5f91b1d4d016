/*
 * Checks the splitter's defaults, its widened grab area and the line it paints. The drag test
 * takes its orientation from a data table, so it runs once for horizontal and once for vertical
 * with the axes swapped. The tests that reach for a handle show the splitter and wait for exposure
 * first, because the handle gets its geometry when the splitter is laid out.
 */
#include <testsupport/testregistry.h>
#include <utils/widgets/skinnysplitter.h>

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

using Utils::SkinnySplitter;

class TestSkinnySplitter : public QObject
{
    Q_OBJECT

private slots:
    void isSkinny()
    {
        SkinnySplitter splitter(Qt::Vertical);
        QCOMPARE(splitter.handleWidth(), 1);
        QVERIFY(!splitter.childrenCollapsible());
        QCOMPARE(splitter.property("minisplitter"), QVariant(true));
        QCOMPARE(splitter.orientation(), Qt::Vertical);
        SkinnySplitter plain;
        QCOMPARE(plain.orientation(), Qt::Horizontal);
    }

    void handleOffersAFivePixelGrab_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::newRow("horizontal") << int(Qt::Horizontal);
        QTest::newRow("vertical") << int(Qt::Vertical);
    }

    void handleOffersAFivePixelGrab()
    {
        QFETCH(int, orientation);
        const auto o = Qt::Orientation(orientation);
        SkinnySplitter splitter(o);
        splitter.addWidget(new QLabel(QStringLiteral("left")));
        splitter.addWidget(new QLabel(QStringLiteral("right")));
        splitter.resize(400, 400);
        splitter.show();
        QVERIFY(QTest::qWaitForWindowExposed(&splitter));

        // QSplitter keeps handle 0 hidden, so the handle between the two widgets is number 1.
        QSplitterHandle *handle = splitter.handle(1);
        QVERIFY(dynamic_cast<Utils::Internal::MiniSplitterHandle *>(handle));
        const QMargins margins = handle->contentsMargins();
        if (o == Qt::Horizontal) {
            QCOMPARE(margins, QMargins(2, 0, 2, 0));
            // The margins take two pixels on each side, so a handle 5 pixels wide leaves a
            // contents rectangle 1 pixel wide.
            QCOMPARE(handle->contentsRect().width(), handle->width() - 4);
        } else {
            QCOMPARE(margins, QMargins(0, 2, 0, 2));
        }
        QVERIFY(handle->testAttribute(Qt::WA_MouseNoMask));

        // A press on an outer pixel of the grab area starts a drag.
        const QList<int> before = splitter.sizes();
        QSignalSpy moved(&splitter, &QSplitter::splitterMoved);
        const QPoint outer = o == Qt::Horizontal ? QPoint(0, 100) : QPoint(100, 0);
        const QPoint target = outer + (o == Qt::Horizontal ? QPoint(40, 0) : QPoint(0, 40));
        QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, outer);
        // QSplitterHandle follows a move only while the event reports the left button as held, so
        // the event is built by hand with that button set. In the horizontal row it goes from (0,
        // 100) to (40, 100).
        QMouseEvent move(QEvent::MouseMove, target, handle->mapToGlobal(target), Qt::LeftButton,
                         Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(handle, &move);
        QTest::mouseRelease(handle, Qt::LeftButton, Qt::NoModifier, target);
        QVERIFY(moved.count() > 0);
        QVERIFY(splitter.sizes() != before);
    }

    void paintsTheMiddleLine()
    {
        SkinnySplitter splitter(Qt::Horizontal);
        splitter.addWidget(new QLabel(QStringLiteral("a")));
        splitter.addWidget(new QLabel(QStringLiteral("b")));
        splitter.resize(200, 100);
        splitter.show();
        QVERIFY(QTest::qWaitForWindowExposed(&splitter));
        QSplitterHandle *handle = splitter.handle(1);
        const QImage image = handle->grab().toImage();
        // A factor of 172 divides the brightness by 1.72: 223 becomes about 130, so a red from
        // about 110 to 150 passes.
        const QColor expected = QColor(223, 223, 223).darker(172);
        // Column 2 is the first one past the two-pixel left margin.
        const QColor middle = image.pixelColor(2, image.height() / 2);
        QVERIFY2(qAbs(middle.red() - expected.red()) <= 20,
                 qPrintable(
                     QStringLiteral("middle %1 expected %2").arg(middle.name(), expected.name())));
    }
};

VISTREL_TEST(TestSkinnySplitter)
#include "tst_skinnysplitter.moc"
