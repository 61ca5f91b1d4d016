/*
 * Tests a slider that can refuse user input and mark a range of its scale, and a style that draws
 * a slider from two pixmaps. User input is simulated with mouse, key and wheel events, while
 * colours are read back from grabbed images. The style is asked for its rectangles through a
 * hand-filled option first, and then the drawn slider is compared with the rectangle it reports.
 */
#include <testsupport/testregistry.h>
#include <utils/style/sliderstyle.h>
#include <utils/widgets/slider.h>

#include <QSignalSpy>
#include <QStyleFactory>
#include <QStyleOptionSlider>
#include <QTest>

using Utils::Slider;
using Utils::SliderStyle;

class TestSlider : public QObject
{
    Q_OBJECT

private slots:
    void readOnlyIgnoresTheUser()
    {
        Slider slider;
        slider.setOrientation(Qt::Horizontal);
        slider.setRange(0, 100);
        slider.setValue(50);
        slider.setReadOnly(true);
        slider.resize(200, 30);
        slider.show();
        QVERIFY(QTest::qWaitForWindowExposed(&slider));
        // The click falls near the left end, far from the handle at 50, so a slider that took it
        // would change its value.
        QTest::mouseClick(&slider, Qt::LeftButton, Qt::NoModifier, QPoint(5, 15));
        QTest::keyClick(&slider, Qt::Key_Right);
        QTest::keyClick(&slider, Qt::Key_PageDown);
        QWheelEvent wheel(QPointF(100, 15), QPointF(slider.mapToGlobal(QPoint(100, 15))), QPoint(),
                          QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&slider, &wheel);
        QCOMPARE(slider.value(), 50);
        // Read-only stops the user, not the program: setValue still takes effect.
        slider.setValue(60);
        QCOMPARE(slider.value(), 60);

        slider.setReadOnly(false);
        // With input allowed again, one key press adds a single step, from 60 to 61, which shows
        // that the events above would have had an effect.
        QTest::keyClick(&slider, Qt::Key_Right);
        QCOMPARE(slider.value(), 61);
    }

    void rangeBarColour_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<bool>("inRange");
        // The range is 10 to 20 on a scale of 0 to 30: 15 lies inside, 10 shows that the low end
        // counts as inside, and 25 is outside the range though still a legal value.
        QTest::newRow("inside") << 15 << true;
        QTest::newRow("low end") << 10 << true;
        QTest::newRow("outside") << 25 << false;
    }

    void rangeBarColour()
    {
        QFETCH(int, value);
        QFETCH(bool, inRange);
        Slider slider;
        slider.setOrientation(Qt::Horizontal);
        slider.setMinimum(0);
        slider.setMaximum(30);
        // On this class setRange sets the low and high values and leaves the minimum and maximum
        // alone, as the four comparisons below confirm.
        slider.setRange(10, 20);
        QCOMPARE(slider.minimum(), 0);
        QCOMPARE(slider.maximum(), 30);
        QCOMPARE(slider.lowValue(), 10);
        QCOMPARE(slider.highValue(), 20);
        slider.setValue(value);
        slider.setDisplayRange(true);
        slider.resize(300, 30);
        QCOMPARE(slider.isInRange(), inRange);

        const QImage image = slider.grab().toImage();
        const QRect bar = slider.rangeBarRect();
        // The range is a third of the scale, roughly 100 of the 300 pixels, so 50 is a loose lower
        // bound that leaves room for the handle's allowance.
        QVERIFY(bar.width() > 50);
        // Sampled clear of the handle, which sits on the bar for some values.
        const QColor middle = image.pixelColor(bar.right() - 2, bar.center().y());
        const QColor expected = inRange ? QColor(Qt::green) : QColor(Qt::red);
        QCOMPARE(middle, expected);
    }

    void sliderStyleDrawsPixmaps()
    {
        QPixmap groove(40, 21);
        groove.fill(QColor(0, 0, 0, 128));
        QPixmap handle(21, 21);
        handle.fill(Qt::blue);
        // setStyle does not take ownership, so the style is declared before the slider and is
        // destroyed after it.
        SliderStyle style(groove, handle, false, QStyleFactory::create(QStringLiteral("Fusion")));

        QSlider slider(Qt::Horizontal);
        slider.setStyle(&style);
        slider.setRange(0, 10);
        slider.setValue(10);
        slider.resize(221, 30);
        QStyleOptionSlider option;
        option.initFrom(&slider);
        option.orientation = Qt::Horizontal;
        option.minimum = 0;
        option.maximum = 10;
        // At position 0 the handle rectangle starts at the left edge, and it has the size of the
        // handle pixmap.
        option.sliderPosition = 0;
        option.rect = QRect(0, 0, 221, 30);
        QCOMPARE(style.subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove),
                 QRect(0, 0, 221, 21));
        QCOMPARE(style.subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle),
                 QRect(0, 0, 21, 21));
        QCOMPARE(style.styleHint(QStyle::SH_Slider_AbsoluteSetButtons),
                 int(Qt::LeftButton | Qt::MiddleButton));

        // Tinting replaces the colour but keeps the groove's alpha: half-transparent black (0, 0,
        // 0, 128) becomes (255, 0, 0, 128).
        style.setColor(QColor(Qt::red));
        const QImage tinted = style.groovePixmap().toImage();
        QCOMPARE(tinted.pixelColor(5, 5), QColor(255, 0, 0, 128));

        const QImage drawn = slider.grab().toImage();
        // The slider was grabbed at its maximum, 10, so the option must carry the same position
        // and rectangle for the computed handle to match the drawn one.
        option.sliderPosition = 10;
        option.rect = slider.rect();
        const QRect handleRect
            = style.subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle);
        QCOMPARE(handleRect.size(), QSize(21, 21));
        QCOMPARE(drawn.pixelColor(handleRect.center()), QColor(Qt::blue));
        QVERIFY(drawn.pixelColor(5, 10) != QColor(Qt::blue));
    }
};

VISTREL_TEST(TestSlider)
#include "tst_slider.moc"
