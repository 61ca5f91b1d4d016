/*
 * Drives ctkRangeSlider and ctkDoubleRangeSlider through their setters and through mouse and key
 * events, then checks values, positions and signal counts. Each slot builds its own slider, so the
 * tests share no state and can run in any order. Tests that send events first show the widget and
 * wait until it is exposed, and only then ask for handle rectangles to aim at. Signal spies are
 * attached after the initial setup, so their counts cover just the steps under test.
 */
#include <testsupport/testregistry.h>
#include <utils/widgets/ctkdoublerangeslider.h>
#include <utils/widgets/ctkrangeslider.h>

#include <QSignalSpy>

#include <QTest>
#include <cmath>

class TestRangeSliders : public QObject
{
    Q_OBJECT

private:
    // Presses at one point, moves to the other in eight steps and releases there. sendEvent()
    // delivers each move at once, so the slider has handled the whole drag when this returns.
    static void drag(QWidget *widget, const QPoint &from, const QPoint &to)
    {
        QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, from);
        const int steps = 8;
        for (int i = 1; i <= steps; ++i) {
            // Multiplies before dividing, so the last step (8 / 8) lands exactly on the target; a
            // 40 pixel drag visits 5, 10, 15 and so on up to 40.
            const QPoint at = from + (to - from) * i / steps;
            // A move changes no button, hence NoButton, but the left one is reported as held;
            // without that the slider could not tell a drag from hovering.
            QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(widget, &move);
        }
        QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, to);
    }

private slots:
    void valuesStayOrderedAndInRange()
    {
        ctkRangeSlider slider(Qt::Horizontal);
        slider.setRange(0, 100);
        QSignalSpy values(&slider, &ctkRangeSlider::valuesChanged);
        QSignalSpy lower(&slider, &ctkRangeSlider::minimumValueChanged);
        // Given in the wrong order, the pair is sorted to 20 and 70 and announced by one
        // valuesChanged, not one per handle.
        slider.setValues(70, 20);
        QCOMPARE(slider.minimumValue(), 20);
        QCOMPARE(slider.maximumValue(), 70);
        QCOMPARE(values.count(), 1);
        QCOMPARE(lower.count(), 1);

        // The lower value pushes the upper one ahead of it.
        slider.setMinimumValue(90);
        QCOMPARE(slider.minimumValue(), 90);
        QCOMPARE(slider.maximumValue(), 90);
        // -5 is first clamped to the range's 0; the upper value then takes the lower one down with
        // it, from 90 to 0.
        slider.setMaximumValue(-5);
        QCOMPARE(slider.minimumValue(), 0);
        QCOMPARE(slider.maximumValue(), 0);
        slider.setValues(10, 500);
        QCOMPARE(slider.maximumValue(), 100);

        // A narrower range pulls the values in.
        slider.setRange(20, 50);
        QCOMPARE(slider.minimumValue(), 20);
        QCOMPARE(slider.maximumValue(), 50);
        // The signal carries the clamped lower value as its first argument, not the 10 set before.
        QCOMPARE(values.last().at(0).toInt(), 20);

        // Setting what is already there says nothing.
        const int count = values.count();
        slider.setValues(20, 50);
        QCOMPARE(values.count(), count);

        // Tracking has not been turned off, so moving the position moves the value with it.
        slider.setMaximumPosition(40);
        QCOMPARE(slider.maximumValue(), 40);
        QCOMPARE(slider.maximumPosition(), 40);
    }

    void dragsEachHandle_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::newRow("horizontal") << int(Qt::Horizontal);
        QTest::newRow("vertical") << int(Qt::Vertical);
    }

    void dragsEachHandle()
    {
        QFETCH(int, orientation);
        const bool horizontal = orientation == Qt::Horizontal;
        // Braces are needed: with parentheses this line would declare a function taking an
        // orientation, not a slider.
        ctkRangeSlider slider { Qt::Orientation(orientation) };
        slider.setRange(0, 100);
        slider.setValues(20, 80);
        slider.resize(horizontal ? QSize(300, 30) : QSize(30, 300));
        slider.show();
        QVERIFY(QTest::qWaitForWindowExposed(&slider));
        // Towards larger values: right, or up on a vertical slider.
        const QPoint up = horizontal ? QPoint(40, 0) : QPoint(0, -40);

        QSignalSpy values(&slider, &ctkRangeSlider::valuesChanged);
        const QPoint upper = slider.handleRect(ctkRangeSlider::MaximumHandle).center();
        // On a 300 pixel slider with 100 values, 40 pixels are roughly 13 values, so the handle
        // stays short of the end. The exact result depends on the style's handle size, so only the
        // direction is checked.
        drag(&slider, upper, upper + up);
        QVERIFY(slider.maximumValue() > 80);
        QCOMPARE(slider.minimumValue(), 20);
        QVERIFY(values.count() > 1); // tracking: values follow while dragging
        QCOMPARE(slider.selectedHandle(), ctkRangeSlider::MaximumHandle);

        const QPoint lower = slider.handleRect(ctkRangeSlider::MinimumHandle).center();
        drag(&slider, lower, lower - up);
        QVERIFY(slider.minimumValue() < 20);

        // The lower handle cannot pass the upper one.
        const int upperValue = slider.maximumValue();
        // Asked for again, as the previous drag moved the handle away from its old place.
        const QPoint lowerAgain = slider.handleRect(ctkRangeSlider::MinimumHandle).center();
        drag(&slider, lowerAgain,
             horizontal ? QPoint(slider.width() - 2, lowerAgain.y()) : QPoint(lowerAgain.x(), 2));
        // Unlike setMinimumValue(), which pushes the upper value ahead, a drag stops at the upper
        // handle and leaves it where it is.
        QCOMPARE(slider.minimumValue(), upperValue);
        QCOMPARE(slider.maximumValue(), upperValue);
    }

    void withoutTrackingValuesWaitForTheRelease()
    {
        ctkRangeSlider slider(Qt::Horizontal);
        slider.setRange(0, 100);
        slider.setValues(20, 80);
        slider.setTracking(false);
        slider.resize(300, 30);
        slider.show();
        QVERIFY(QTest::qWaitForWindowExposed(&slider));
        QSignalSpy values(&slider, &ctkRangeSlider::valuesChanged);
        QSignalSpy positions(&slider, &ctkRangeSlider::positionsChanged);
        const QPoint upper = slider.handleRect(ctkRangeSlider::MaximumHandle).center();
        // Press, move and release are sent one by one instead of through drag(), because the
        // checks have to run while the button is still down.
        QTest::mousePress(&slider, Qt::LeftButton, Qt::NoModifier, upper);
        const QPoint to = upper + QPoint(-40, 0);
        QMouseEvent move(QEvent::MouseMove, to, slider.mapToGlobal(to), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&slider, &move);
        // Mid-drag only the position has moved; the value stays at 80 until the release commits it
        // with a single signal.
        QVERIFY(positions.count() > 0);
        QCOMPARE(values.count(), 0);
        QCOMPARE(slider.maximumValue(), 80);
        QVERIFY(slider.maximumPosition() < 80);
        QTest::mouseRelease(&slider, Qt::LeftButton, Qt::NoModifier, to);
        QCOMPARE(values.count(), 1);
        QCOMPARE(slider.maximumValue(), slider.maximumPosition());
    }

    void dragBetweenTheHandlesMovesTheRange()
    {
        ctkRangeSlider slider(Qt::Horizontal);
        slider.setRange(0, 100);
        slider.setValues(30, 60);
        slider.resize(300, 30);
        slider.show();
        QVERIFY(QTest::qWaitForWindowExposed(&slider));
        // Halfway between the handles, at a value of about 45, the press hits neither of them and
        // takes hold of the span.
        const QPoint middle = (slider.handleRect(ctkRangeSlider::MinimumHandle).center()
                               + slider.handleRect(ctkRangeSlider::MaximumHandle).center())
            / 2;
        drag(&slider, middle, middle + QPoint(30, 0));
        QVERIFY(slider.minimumValue() > 30);
        // Both ends move by the same amount, so the width of 60 - 30 survives exactly, whatever
        // the pixels round to.
        QCOMPARE(slider.maximumValue() - slider.minimumValue(), 30);
    }

    void keyboardMovesTheSelectedHandle()
    {
        ctkRangeSlider slider(Qt::Horizontal);
        slider.setRange(0, 100);
        slider.setValues(20, 80);
        slider.setSingleStep(5);
        slider.show();
        QVERIFY(QTest::qWaitForWindowExposed(&slider));
        // No handle has been pressed yet, and the lower one is the one that moves: 20 + 5 = 25.
        // Space then switches to the other.
        QTest::keyClick(&slider, Qt::Key_Right);
        QCOMPARE(slider.minimumValue(), 25);
        QTest::keyClick(&slider, Qt::Key_Space);
        QCOMPARE(slider.selectedHandle(), ctkRangeSlider::MaximumHandle);
        QTest::keyClick(&slider, Qt::Key_Left);
        QCOMPARE(slider.maximumValue(), 75);
        QTest::keyClick(&slider, Qt::Key_End);
        QCOMPARE(slider.maximumValue(), 100);
        // Home heads for 0 but stops at the lower value, 25, which is not pushed along.
        QTest::keyClick(&slider, Qt::Key_Home);
        QCOMPARE(slider.maximumValue(), 25);
        QCOMPARE(slider.minimumValue(), 25);
    }

    void doubleSliderKeepsExactValues()
    {
        ctkDoubleRangeSlider slider;
        slider.setMinimum(380);
        slider.setMaximum(1080);
        QSignalSpy values(&slider, &ctkDoubleRangeSlider::valuesChanged);
        // Fractions must come back as given, not rounded to a position of the integer slider
        // inside.
        slider.setValues(400.5, 780.25);
        QCOMPARE(slider.minimumValue(), 400.5);
        QCOMPARE(slider.maximumValue(), 780.25);
        QCOMPARE(values.count(), 1);
        QCOMPARE(values.last().at(1).toDouble(), 780.25);

        // Programmatic changes are announced too.
        slider.setMinimumValue(500);
        QCOMPARE(values.count(), 2);
        slider.setMaximumPosition(900);
        QCOMPARE(slider.maximumValue(), 900.0);
        QCOMPARE(values.count(), 3);

        // 500 fits the new range and stays; 900 is pulled in to 600. That makes one more signal,
        // the fourth.
        slider.setRange(450, 600);
        QCOMPARE(slider.minimumValue(), 500.0);
        QCOMPARE(slider.maximumValue(), 600.0);
        QCOMPARE(values.count(), 4);
        slider.setOrientation(Qt::Vertical);
        QCOMPARE(slider.orientation(), Qt::Vertical);
    }

    void doubleSliderFollowsTheUser()
    {
        ctkDoubleRangeSlider slider;
        slider.setRange(0, 10);
        slider.setSingleStep(0.5);
        slider.setValues(2, 8);
        slider.resize(300, 30);
        slider.show();
        QVERIFY(QTest::qWaitForWindowExposed(&slider));
        QSignalSpy values(&slider, &ctkDoubleRangeSlider::valuesChanged);
        ctkRangeSlider *inner = slider.slider();
        // The inner slider counts steps: 10 / 0.5 = 20, so the value 8 sits at step 16.
        QCOMPARE(inner->maximum(), 20);
        const QPoint upper = inner->handleRect(ctkRangeSlider::MaximumHandle).center();
        // The events go to the inner slider, the widget that has the handles. A step is at most 15
        // pixels wide here, so 30 pixels cover about two.
        drag(inner, upper, upper + QPoint(-30, 0));
        QVERIFY(slider.maximumValue() < 8);
        QCOMPARE(slider.minimumValue(), 2.0);
        QVERIFY(!values.isEmpty());
        QCOMPARE(values.last().at(1).toDouble(), slider.maximumValue());
        // Values move in single steps.
        QCOMPARE(std::fmod(slider.maximumValue() * 2, 1.0), 0.0);

        // The arrow keys move the handle pressed last by one step.
        const double upperValue = slider.maximumValue();
        QTest::keyClick(inner, Qt::Key_Left);
        QCOMPARE(slider.maximumValue(), upperValue - 0.5);
        QCOMPARE(slider.minimumValue(), 2.0);
    }

    void badInputIsIgnored()
    {
        ctkDoubleRangeSlider slider;
        slider.setRange(0, 1);
        // Zero and negative steps are refused, and the step still reads 1.
        slider.setSingleStep(0);
        slider.setSingleStep(-1);
        QCOMPARE(slider.singleStep(), 1.0);
        // 1 / 1e-12 would be 1e12 steps, far beyond an int; the inner maximum must stay positive
        // instead of wrapping round.
        slider.setSingleStep(1e-12);
        QVERIFY(slider.slider()->maximum() > 0);
        // One NaN rejects the whole pair: 0.5 would be valid on its own, yet the upper value still
        // reads 1.
        slider.setValues(qQNaN(), 0.5);
        QCOMPARE(slider.maximumValue(), 1.0);
    }
};

// The Q_OBJECT class is defined in a .cpp, so its generated .moc file has to be included after it.
VISTREL_TEST(TestRangeSliders)
#include "tst_rangesliders.moc"
