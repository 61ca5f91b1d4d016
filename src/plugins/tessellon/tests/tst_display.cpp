/*
 * Runs the on/off display widget through its phases and checks colour, timing and timer type. One
 * test lets the real timer run and, where an OpenGL context exists, also compares the painted
 * pixels. The others call start(), stop() and nextFrame() directly, so they need neither a shown
 * window nor a wait. In all of them the first phase is the off colour.
 */
#include <tessellon/onoffpattern.h>
#include <tessellon/onoffpatternwidget.h>

#include <testsupport/testregistry.h>

#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QTest>

namespace {

// True when every pixel of the image has this colour.
bool uniform(QImage const &image, QColor const &color)
{
    // A null image would have no pixels to contradict the colour; a failed grab must count as a
    // mismatch.
    if (image.isNull())
        return false;
    QImage const pixels = image.convertToFormat(QImage::Format_RGB32);
    QRgb const expected = color.rgb();
    for (int y = 0; y < pixels.height(); ++y) {
        for (int x = 0; x < pixels.width(); ++x) {
            // The mask drops the top byte, alpha, so only red, green and blue are compared.
            if ((pixels.pixel(x, y) & 0xffffff) != (expected & 0xffffff))
                return false;
        }
    }
    return true;
}

void save(QImage const &image, QString const &name)
{
    // mkpath() also makes missing parent directories. Callers save before they check, so the
    // picture of a failed comparison is kept.
    QDir().mkpath(QStringLiteral(TEST_BINARY_DIR "/screenshots"));
    image.save(QStringLiteral(TEST_BINARY_DIR "/screenshots/") + name);
}

} // namespace

// The on/off surface on a real OpenGL context (Mesa under Xvfb).
class TestDisplay : public QObject
{
    Q_OBJECT

private slots:
    void defaultPatternAlternates()
    {
        auto *pattern = new Tessellon::OnOffPattern;
        Tessellon::OnOffPatternWidget widget;
        widget.resize(96, 64);
        widget.setPattern(Tessellon::PatternPtr(pattern));
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));

        // Without a display server (no xvfb-run) the offscreen platform has
        // no OpenGL context: the timing is checked, the painted colours not.
        bool const painted = widget.isValid();

        QElapsedTimer clock;
        // Started before the widget, so the measured time covers the whole off phase and cannot
        // come out shorter than it.
        clock.start();
        widget.start();
        QCOMPARE(widget.currentColor(), QColor(Qt::black));
        QVERIFY(widget.isRunning());
        QCOMPARE(widget.timerType(), Qt::PreciseTimer);
        if (painted) {
            QImage const off = widget.grabFramebuffer();
            save(off, QStringLiteral("tessellon_off.png"));
            QVERIFY(uniform(off, Qt::black));
        }

        // Polls while events are processed, which lets the widget's timer fire. The 2000 ms are
        // only an upper limit for a slow machine.
        QTRY_COMPARE_WITH_TIMEOUT(widget.currentColor(), QColor(Qt::white), 2000);
        qint64 const white = clock.elapsed();
        // The default off phase lasts 100 ms; one millisecond less is accepted for rounding to
        // whole milliseconds.
        QVERIFY2(white >= 99, qPrintable(QString::number(white)));
        if (painted) {
            QImage const on = widget.grabFramebuffer();
            save(on, QStringLiteral("tessellon_on.png"));
            QVERIFY(uniform(on, Qt::white));
            // The framebuffer is measured in device pixels: 96 by 64 at a ratio of 2 gives 192 by
            // 128.
            QCOMPARE(on.size(), widget.size() * widget.devicePixelRatioF());
        }

        QTRY_COMPARE_WITH_TIMEOUT(widget.currentColor(), QColor(Qt::black), 2000);
        // Counted from the same start: 100 ms off plus 100 ms on, again less one.
        QVERIFY(clock.elapsed() >= 199);

        if (!painted)
            QSKIP("No OpenGL context without a display server: the painted colours are "
                  "checked under xvfb-run");
        // A repaint between two changes shows the same colour.
        widget.resize(80, 60);
        // Compared with the colour current at this moment, so the check does not depend on the
        // phase.
        QVERIFY(uniform(widget.grabFramebuffer(), widget.currentColor()));
    }

    void longFramesUseTheCoarseTimer()
    {
        auto *pattern = new Tessellon::OnOffPattern;
        // The two values sit on either side of the limit: a phase of 2000 ms is expected to take
        // the coarse timer, one of 1999 ms the precise one.
        pattern->setOffTimeout(2000);
        pattern->setOnTimeout(1999);
        Tessellon::OnOffPatternWidget widget;
        widget.setPattern(Tessellon::PatternPtr(pattern));
        widget.start();
        QCOMPARE(widget.timerType(), Qt::CoarseTimer);
        // Stands in for the timeout, so the test does not wait two seconds for the on phase.
        widget.nextFrame();
        QCOMPARE(widget.timerType(), Qt::PreciseTimer);
        QCOMPARE(widget.currentColor(), QColor(Qt::white));
    }

    void stopAndRestart()
    {
        // The test keeps its own reference, so it can edit the pattern while the widget shows it.
        Tessellon::PatternPtr pattern(new Tessellon::OnOffPattern);
        Tessellon::OnOffPatternWidget widget;
        widget.setPattern(pattern);
        widget.start();
        widget.stop();
        // Stopping leaves the last colour in place, here the black of the off phase.
        QVERIFY(!widget.isRunning());
        QCOMPARE(widget.currentColor(), QColor(Qt::black));
        // The next phase follows at once.
        widget.start();
        QCOMPARE(widget.currentColor(), QColor(Qt::white));
        // Edits show at the next change to that colour.
        qobject_cast<Tessellon::OnOffPattern *>(pattern.data())->setOffColor(Qt::red);
        QCOMPARE(widget.currentColor(), QColor(Qt::white));
        // The on phase ends here, and the off phase picks up the red set during it.
        widget.nextFrame();
        QCOMPARE(widget.currentColor(), QColor(Qt::red));
        // Without its pattern the next timeout ends the alternation.
        widget.setPattern({});
        widget.nextFrame();
        QCOMPARE(widget.currentColor(), QColor(Qt::red));
    }

    void withoutAnOnOffPatternNothingRuns()
    {
        Tessellon::OnOffPatternWidget widget;
        // No pattern was set, so start() must leave the widget idle in its initial black.
        widget.start();
        QVERIFY(!widget.isRunning());
        QCOMPARE(widget.currentColor(), QColor(Qt::black));
    }
};

VISTREL_TEST(TestDisplay)
#include "tst_display.moc"
