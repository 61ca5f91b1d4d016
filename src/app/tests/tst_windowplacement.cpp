// Where a program's main window opens: inside the free area of its
// screen, at the size it asks for wherever that fits. The expected places
// are worked out by hand from the screen and the window.
#include <startup/windowplacement.h>
#include <testsupport/testregistry.h>

#include <QFile>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

Q_DECLARE_METATYPE(QMargins)

class TestWindowPlacement : public QObject
{
    Q_OBJECT

private slots:
    void placeInside_data()
    {
        QTest::addColumn<QRect>("wanted");
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QSize>("minimum");
        QTest::addColumn<QMargins>("frame");
        QTest::addColumn<QRect>("placed");
        // A 1366 x 768 laptop screen less a 28-pixel panel at its foot.
        QRect const laptop(0, 0, 1366, 740);
        // The calibration program's first geometry: 800 x 600 at (200,
        // 200) ends at 800, past 740; moved up by 60, its size kept.
        QTest::newRow("first start on a laptop") << QRect(200, 200, 800, 600) << laptop << QSize()
                                                 << QMargins() << QRect(200, 140, 800, 600);
        QTest::newRow("fits where it is") << QRect(100, 50, 600, 400) << laptop << QSize()
                                          << QMargins() << QRect(100, 50, 600, 400);
        // A title bar of 30 and borders of 4: the framed window is 634 high.
        QTest::newRow("with a frame") << QRect(200, 200, 800, 600) << laptop << QSize()
                                      << QMargins(4, 30, 4, 4) << QRect(200, 106, 800, 600);
        QTest::newRow("larger than the screen") << QRect(10, 10, 1600, 900) << laptop << QSize()
                                                << QMargins() << QRect(0, 0, 1366, 740);
        QTest::newRow("larger, with a frame") << QRect(10, 10, 1600, 900) << laptop << QSize()
                                              << QMargins(4, 30, 4, 4) << QRect(0, 0, 1358, 706);
        QTest::newRow("off the top left") << QRect(-300, -50, 800, 600) << laptop << QSize()
                                          << QMargins() << QRect(0, 0, 800, 600);
        QTest::newRow("off the bottom right") << QRect(1200, 700, 300, 200) << laptop << QSize()
                                              << QMargins() << QRect(1066, 540, 300, 200);
        // A window that cannot be made smaller than the screen keeps its
        // title in sight at the top left.
        QTest::newRow("minimum above the screen")
            << QRect(100, 100, 1500, 900) << laptop << QSize(1400, 800) << QMargins()
            << QRect(0, 0, 1400, 800);
        QTest::newRow("shrunk down to its minimum")
            << QRect(100, 100, 1500, 900) << laptop << QSize(1000, 600) << QMargins()
            << QRect(0, 0, 1366, 740);
        // A second screen right of the first, its panel at the top.
        QTest::newRow("second screen") << QRect(3000, 900, 800, 600) << QRect(1366, 28, 1920, 1052)
                                       << QSize() << QMargins() << QRect(2486, 480, 800, 600);
        QTest::newRow("no screen") << QRect(200, 200, 800, 600) << QRect() << QSize() << QMargins()
                                   << QRect(200, 200, 800, 600);
    }

    void placeInside()
    {
        QFETCH(QRect, wanted);
        QFETCH(QRect, area);
        QFETCH(QSize, minimum);
        QFETCH(QMargins, frame);
        QFETCH(QRect, placed);
        QCOMPARE(Startup::placeInside(wanted, area, minimum, frame), placed);
    }

    // The place a program kept in its settings file (as a user or a
    // damaged file may leave it) is put inside the screen with its frame:
    // a size that is none takes the first start's 800 x 600 at (200, 200),
    // a position far off comes back the least that shows the framed
    // window. Worked out by hand on the laptop's free area with a title
    // bar of 30 and borders of 4 (a framed window 8 wider, 34 higher).
    void savedPlaceOpensOnTheScreen_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QRect>("placed");
        QTest::newRow("far off, of no size")
            << QByteArray("[MainWindow]\npos=@Point(100000 100000)\nsize=@Size(0 0)\n")
            << QRect(558, 106, 800, 600);
        QTest::newRow("nothing kept") << QByteArray() << QRect(200, 106, 800, 600);
        QTest::newRow("a position that is no point")
            << QByteArray("[MainWindow]\npos=far away\nsize=@Size(640 480)\n")
            << QRect(200, 200, 640, 480);
        QTest::newRow("a negative size")
            << QByteArray("[MainWindow]\npos=@Point(10 20)\nsize=@Size(-5 -5)\n")
            << QRect(10, 20, 800, 600);
        QTest::newRow("a size that is no size")
            << QByteArray("[MainWindow]\npos=@Point(10 20)\nsize=@Point(640 480)\n")
            << QRect(10, 20, 800, 600);
        QTest::newRow("the ends of an int")
            << QByteArray("[MainWindow]\npos=@Point(2147483647 -2147483648)\n"
                          "size=@Size(2147483647 2147483647)\n")
            << QRect(0, 0, 1358, 706);
    }

    void savedPlaceOpensOnTheScreen()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QRect, placed);
        QTemporaryDir folder;
        QString const path = folder.filePath(QStringLiteral("program.ini"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(ini), qint64(ini.size()));
        file.close();
        QSettings settings(path, QSettings::IniFormat);
        settings.beginGroup(QStringLiteral("MainWindow"));
        QRect const laptop(0, 0, 1366, 740);
        QMargins const frame(4, 30, 4, 4);
        QRect const saved = Startup::savedPlace(settings, QRect(200, 200, 800, 600));
        QRect const shown = Startup::placeInside(saved, laptop, QSize(), frame);
        QCOMPARE(shown, placed);
        // The place is the frame's top left.
        QVERIFY(laptop.contains(QRect(shown.topLeft(), shown.size() + QSize(8, 34))));
    }

    // A real top-level window on the test screen: moved inside its free
    // area, its size kept when it fits and cut when it does not, never
    // below what its layout needs.
    void placeOnScreen()
    {
        QScreen *screen = QGuiApplication::primaryScreen();
        QVERIFY(screen);
        QRect const area = screen->availableGeometry();
        QWidget window;
        auto *layout = new QHBoxLayout(&window);
        auto *content = new QWidget(&window);
        content->setMinimumSize(area.width() / 2, area.height() / 2);
        layout->addWidget(content);
        window.resize(area.width() * 3 / 4, area.height() * 3 / 4);
        window.move(area.topLeft() + QPoint(area.width() * 3 / 4, area.height() * 3 / 4));
        QSize const size = window.size();
        Startup::placeOnScreen(&window);
        QCOMPARE(window.size(), size);
        QVERIFY(area.contains(QRect(window.pos(), window.size())));

        window.resize(area.width() + 200, area.height() + 100);
        Startup::placeOnScreen(&window);
        QCOMPARE(window.size(), area.size());
        QCOMPARE(window.pos(), area.topLeft());

        content->setMinimumSize(area.width() + 50, 100);
        Startup::placeOnScreen(&window);
        QVERIFY(window.width() >= area.width() + 50);
        QCOMPARE(window.pos(), area.topLeft());

        // Kept on screen: moved back inside, never made smaller.
        content->setMinimumSize(10, 10);
        window.resize(area.width() + 120, area.height() / 2);
        window.move(area.topLeft() + QPoint(40, area.height()));
        QSize const large = window.size();
        Startup::keepOnScreen(&window);
        QCOMPARE(window.size(), large);
        QCOMPARE(window.pos(), QPoint(area.left(), area.top() + area.height() - large.height()));
    }

    // A maximised window keeps the place it is un-maximised to: the place
    // kept for it opens it maximised again, and un-maximised it comes back
    // there. Placing it on the screen leaves it maximised.
    void maximisedWindowKeepsItsNormalPlace()
    {
        QRect const area = QGuiApplication::primaryScreen()->availableGeometry();
        QRect const normal(area.topLeft() + QPoint(60, 40), area.size() / 2);
        QRect kept;
        {
            QWidget window;
            window.resize(normal.size());
            window.move(normal.topLeft());
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            QCOMPARE(Startup::normalPlace(&window), normal);
            window.showMaximized();
            QTRY_VERIFY(window.isMaximized());
            Startup::placeOnScreen(&window);
            QVERIFY(window.isMaximized());
            kept = Startup::normalPlace(&window);
            QCOMPARE(kept.size(), normal.size());
        }
        QWidget again;
        again.resize(kept.size());
        again.move(kept.topLeft());
        Startup::openMaximised(&again);
        again.show();
        QVERIFY(QTest::qWaitForWindowExposed(&again));
        QTRY_VERIFY(again.isMaximized());
        again.showNormal();
        QTRY_COMPARE(QRect(again.pos(), again.size()), normal);
    }
};

VISTREL_TEST(TestWindowPlacement)
#include "tst_windowplacement.moc"
