/*
 * Drives the capture settings form through its child widgets and compares what they show with the
 * delay and repeat held by the meter manager. One test fills the manager first and then builds the
 * form; the other builds the form and reads the manager after each change of a control. The
 * widgets are found by object name, so the names here and in the form have to change together. Qt
 * Test runs init() and cleanup() around each test function and data row, which gives every run a
 * new fixture.
 */
#include "pexarotesting.h"
#include "sidebartesting.h"

#include <pexaro/sidebar/timedreadingswidget.h>

#include <corvane/devices/metermanager.h>
#include <testsupport/shownnumbers.h>
#include <testsupport/testregistry.h>

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QSpinBox>
#include <QTest>

using namespace Pexaro;

// "Capture Settings": the timed capture's pause and count, written straight
// into the meter manager.
class TestCaptureSettings : public QObject
{
    Q_OBJECT

    // The texts and numbers below are the C locale's, whatever the machine's.
    TestSupport::DefaultLocale const m_cLocale { QLocale::c() };

    // Each form is a local of its test function and is gone before cleanup() releases the
    // application it was given.
    std::unique_ptr<PexaroTesting::Fixture> fixture;

    Application::MeterManager *meters() const { return fixture->application()->meterManager(); }
    // Both the type and the object name have to match; findChild() returns null otherwise.
    template<typename T> static T *child(QWidget &w, char const *name)
    {
        return w.findChild<T *>(QLatin1String(name));
    }

private slots:
    void init() { fixture.reset(new PexaroTesting::Fixture); }
    void cleanup() { fixture.reset(); }

    void showsTheManagersValues_data()
    {
        QTest::addColumn<double>("delay");
        QTest::addColumn<int>("repeat");
        QTest::addColumn<QString>("timerText");
        QTest::addColumn<QString>("repeatText");
        QTest::addColumn<double>("shownDelay");
        QTest::addColumn<int>("shownCount");
        // A delay of 0 and a repeat of -1 lie outside the boxes' ranges, so the boxes rest on 1.0
        // and 1 while the combo boxes carry the meaning.
        QTest::newRow("defaults") << 0.0 << -1 << "do not wait"
                                  << "continuously" << 1.0 << 1;
        QTest::newRow("timed") << 2.5 << 10 << "wait for"
                               << "for next" << 2.5 << 10;
    }
    void showsTheManagersValues()
    {
        QFETCH(double, delay);
        QFETCH(int, repeat);
        QFETCH(QString, timerText);
        QFETCH(QString, repeatText);
        QFETCH(double, shownDelay);
        QFETCH(int, shownCount);
        meters()->setDelay(delay);
        meters()->setRepeat(repeat);
        TimedReadingsWidget form(fixture->application());
        // isVisible() is false for the child of a hidden window, so the visibility checks need the
        // form shown.
        form.show();
        QCOMPARE(child<QComboBox>(form, "comboBoxTimer")->currentText(), timerText);
        QCOMPARE(child<QComboBox>(form, "comboBoxRepeat")->currentText(), repeatText);
        auto *duration = child<QDoubleSpinBox>(form, "doubleSpinBoxDuration");
        auto *captures = child<QSpinBox>(form, "spinBoxCaptures");
        QCOMPARE(duration->value(), shownDelay);
        QCOMPARE(captures->value(), shownCount);
        // One flag serves both boxes because the rows pair delay 0 with repeat -1, and delay 2.5
        // with repeat 10.
        bool const timed = delay > 0;
        QCOMPARE(duration->isVisible(), timed);
        QCOMPARE(captures->isVisible(), timed);
        // Building the form writes nothing back.
        QCOMPARE(meters()->delay(), delay);
        QCOMPARE(meters()->repeat(), repeat);
        QCOMPARE(duration->minimum(), 0.1);
        QCOMPARE(duration->maximum(), 3600.0);
        QCOMPARE(captures->toolTip(), QStringLiteral("Range: 1 and 1000 captures"));
        QCOMPARE(duration->toolTip(), QStringLiteral("Range: 0.1 and 3600 seconds"));
        // The data tag keeps the rows' pictures apart: "capture-settings-defaults" and
        // "capture-settings-timed".
        QVERIFY(SidebarTesting::saveScreenshot(
            &form, QStringLiteral("capture-settings-") + QTest::currentDataTag()));
    }

    void choicesGoStraightToTheManager()
    {
        TimedReadingsWidget form(fixture->application());
        form.show();
        auto *timer = child<QComboBox>(form, "comboBoxTimer");
        auto *repeat = child<QComboBox>(form, "comboBoxRepeat");
        auto *duration = child<QDoubleSpinBox>(form, "doubleSpinBoxDuration");
        auto *captures = child<QSpinBox>(form, "spinBoxCaptures");

        // Choosing to wait is enough to write the box's resting value of 1.0; nothing has been
        // typed yet.
        timer->setCurrentIndex(1);
        QCOMPARE(meters()->delay(), 1.0);
        QVERIFY(duration->isVisible());
        duration->clear();
        // A typed duration goes when its edit ends; one the box refuses
        // ("1,5", which Qt read as 15) never goes.
        QTest::keyClicks(duration, QStringLiteral("0.5"));
        QTest::keyClick(duration, Qt::Key_Return);
        QCOMPARE(meters()->delay(), 0.5);
        // The selection makes the next keys replace "0.5" instead of extending it.
        duration->selectAll();
        QTest::keyClicks(duration, QStringLiteral("1,5"));
        QTest::keyClick(duration, Qt::Key_Return);
        QCOMPARE(meters()->delay(), 0.5);
        // setValue() clamps to the range of 0.1 to 3600, so 0.01 arrives as 0.1 and 7200 as 3600.
        // No Return is needed here, unlike with typed text.
        duration->setValue(0.01);
        QCOMPARE(meters()->delay(), 0.1);
        duration->setValue(7200);
        QCOMPARE(meters()->delay(), 3600.0);
        // The manager gets 0 although the duration box last held 3600.
        timer->setCurrentIndex(0);
        QCOMPARE(meters()->delay(), 0.0);
        QVERIFY(!duration->isVisible());

        // The delay is 0 again at this point, and the repeat is still written: first the resting
        // count of 1, then 3, then 5000 clamped to 1000.
        repeat->setCurrentIndex(1);
        QCOMPARE(meters()->repeat(), 1);
        captures->setValue(3);
        QCOMPARE(meters()->repeat(), 3);
        captures->setValue(5000);
        QCOMPARE(meters()->repeat(), 1000);
        repeat->setCurrentIndex(0);
        QCOMPARE(meters()->repeat(), -1);
        QVERIFY(!captures->isVisible());
    }
};

// The class has Q_OBJECT inside a .cpp, so its moc file is included below, after the full class
// definition.
VISTREL_TEST(TestCaptureSettings)
#include "tst_capturesettings.moc"
