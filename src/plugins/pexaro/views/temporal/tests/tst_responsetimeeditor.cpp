/*
 * Checks ResponseTimeEditor, which measures rise and fall times in a record, and the results panel
 * that displays them. Most tests feed it the same synthetic trapezoid, whose times can be worked
 * out by hand. Setting a record or changing a setting recalculates and signals, and an attached
 * panel refreshes from those signals. Times are in seconds inside the editor and are shown
 * corrected and in milliseconds.
 */
#include <pexaro/views/temporal/responsetimeeditor.h>
#include <pexaro/views/temporal/responsetimeresult.h>

#include <testsupport/shownnumbers.h>
#include <testsupport/testregistry.h>

#include <spectrane/temporal/movingaveragefilter.h>
#include <spectrane/temporal/temporal.h>

#include <QGroupBox>
#include <QLabel>
#include <QSignalSpy>
#include <QSpinBox>

#include <QTest>
#include <cmath>
#include <optional>

using namespace Pexaro;

namespace {

// A trapezoid sampled at 1 kHz: 0 for 20 ms, a linear rise to 1 in 10 ms,
// 30 ms high, a linear fall in 20 ms, 30 ms low.
QSharedPointer<Spectrane::Temporal> trapezoid()
{
    // The parts add up to 20 + 10 + 30 + 20 + 30 = 110 samples. The rise passes 0.1 at sample 21
    // and 0.9 at sample 29; the fall passes 0.9 at sample 62 and 0.1 at sample 78. The expected
    // times in the tests come from these positions, so changing a length here changes them.
    QVector<double> samples;
    for (int i = 0; i < 20; ++i)
        samples << 0.0;
    for (int i = 0; i < 10; ++i)
        samples << i / 10.0;
    for (int i = 0; i < 30; ++i)
        samples << 1.0;
    for (int i = 0; i < 20; ++i)
        samples << 1.0 - i / 20.0;
    for (int i = 0; i < 30; ++i)
        samples << 0.0;
    return QSharedPointer<Spectrane::Temporal>(new Spectrane::Temporal(0.001, samples, 0.0, 0.0));
}

// The times as the results panel shows them: corrected, in milliseconds,
// three decimals of the exponent form.
QString shown(ResponseTimeEditor const &editor, double seconds)
{
    // For a rise of 0.008 s with a correction of 1 this gives 0.008 * 1 * 1000, written
    // "8.000e+00".
    return QString::number(seconds * editor.correction(seconds) * 1000.0, 'e', 3);
}

} // namespace

// The Response Time view's editor over the shared response-time core.
class TestResponseTimeEditor : public QObject
{
    Q_OBJECT

    // The texts checked here are written with a point, as the C locale
    // shows them.
    std::optional<TestSupport::ShownLocale> m_locale;

private slots:
    void initTestCase()
    {
        // The optional lets the locale start here and end in cleanupTestCase(), and not last as
        // long as the test object.
        m_locale.emplace(QLocale::c());
        // Needed for the spies on zoneChanged(), which keep the zone as a QVariant.
        qRegisterMetaType<Pexaro::ResponseTimeZone>("Pexaro::ResponseTimeZone");
    }

    void cleanupTestCase() { m_locale.reset(); }
    void newEditor()
    {
        ResponseTimeEditor editor;
        // Later tests build on these defaults: the 0.1 to 0.9 zone gives the 10 % and 90 % levels,
        // and a slide of 2 is what a refused change must leave behind.
        QCOMPARE(editor.mode(), Auto);
        QCOMPARE(editor.currentFilter(), NoFilter);
        QCOMPARE(editor.slide(), 2);
        QCOMPARE(editor.noiseLevel(), 0.05);
        QCOMPARE(editor.isLimitsEnabled(), false);
        QCOMPARE(editor.levelLowerLimit(), 0.0);
        QCOMPARE(editor.levelUpperLimit(), 1.0);
        QCOMPARE(editor.stepResponseZoneLowerLimit(), 0.1);
        QCOMPARE(editor.stepResponseZoneUpperLimit(), 0.9);
        QVERIFY(editor.isStepResponseZoneEnabled());
        QVERIFY(editor.isOriginalResponseVisible());
        QVERIFY(!editor.temporal());
        QCOMPARE(editor.peaks(), 0);
        // -1 stands for no minimum, as index 0 would be a real sample.
        QCOMPARE(editor.minimumIndex(), -1);
    }

    void outOfRangeSettingsAreIgnored_data()
    {
        // One double column serves all three settings; the slide is cast to int when it is
        // applied.
        QTest::addColumn<QString>("setting");
        QTest::addColumn<double>("value");
        QTest::newRow("noise 0.95") << "noise" << 0.95;
        // A valid value equal to the present one is covered too: it must be as silent as a refused
        // one.
        QTest::newRow("noise unchanged") << "noise" << 0.05;
        QTest::newRow("slide 21") << "slide" << 21.0;
        QTest::newRow("slide 1") << "slide" << 1.0;
        QTest::newRow("lower limit -0.1") << "lower" << -0.1;
        // Comparisons with NaN are false, so a test such as "value < 0" alone would let it
        // through.
        QTest::newRow("lower limit NaN") << "lower" << qQNaN();
    }
    void outOfRangeSettingsAreIgnored()
    {
        QFETCH(QString, setting);
        QFETCH(double, value);
        ResponseTimeEditor editor;
        // The record is set before the spies are made, so that its own calculation isn't counted.
        editor.setTemporal(trapezoid());
        QSignalSpy properties(&editor, &ResponseTimeEditor::propertyChanged);
        QSignalSpy calculations(&editor, &ResponseTimeEditor::calculationsChanged);
        if (setting == QLatin1String("noise"))
            editor.setNoiseLevel(value);
        else if (setting == QLatin1String("slide"))
            editor.setSlide(int(value));
        else
            editor.setLevelLowerLimit(value);
        // A refused value must not start a calculation either, or the panels would refresh for
        // nothing.
        QCOMPARE(properties.count(), 0);
        QCOMPARE(calculations.count(), 0);
        QCOMPARE(editor.noiseLevel(), 0.05);
        QCOMPARE(editor.slide(), 2);
        QCOMPARE(editor.levelLowerLimit(), 0.0);
    }

    // Rise 10 % to 90 % of a 10 ms edge is 8 ms, fall of a 20 ms edge
    // 16 ms; a moving window selected while the samples are used as
    // recorded does not scale them.
    void trapezoidTimes_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("filter");
        QTest::newRow("auto") << int(Auto) << int(NoFilter);
        QTest::newRow("auto, moving window 20") << int(Auto) << int(MovingWindowAverage);
        QTest::newRow("disable, moving window 20") << int(Disable) << int(MovingWindowAverage);
    }
    void trapezoidTimes()
    {
        QFETCH(int, mode);
        QFETCH(int, filter);
        ResponseTimeEditor editor;
        // Mode, filter and window width are set before the record, so that the measurement started
        // by setTemporal() already finds them in place.
        editor.setMode(static_cast<ResponseTimeMode>(mode));
        editor.setCurrentFilter(static_cast<ResponseTimeFilter>(filter));
        if (auto *average
            = dynamic_cast<Spectrane::MovingAverageFilter *>(editor.filter(MovingWindowAverage)))
            average->setAverage(20);
        editor.setTemporal(trapezoid());
        QVERIFY(editor.peaks() >= 1);
        double rise = 0.0;
        double fall = 0.0;
        Pexaro::ResponseTimeZone zone;
        // Peaks are counted from 1. Rise and fall come back in seconds through the references, and
        // the zone receives the levels and times they were measured between.
        editor.responseTime(Spectrane::PeakMode, 1, rise, fall, &zone);
        // The rise is 0.029 - 0.021 = 0.008 s and the fall 0.078 - 0.062 = 0.016 s. A moving
        // window that wrongly took part in the correction would change both.
        QCOMPARE(shown(editor, rise), QStringLiteral("8.000e+00"));
        QCOMPARE(shown(editor, fall), QStringLiteral("1.600e+01"));
        // Levels and times of the zone, in the view's field order.
        QCOMPARE(zone.values[1], 0.1);
        QCOMPARE(zone.values[2], 0.9);
        QCOMPARE(zone.values[3], 1.0);
        // Fields 8 and 9 are the start and end of the rise, 10 and 11 those of the fall. They are
        // compared with a tolerance because they come from floating-point arithmetic.
        QVERIFY(qAbs(zone.values[8] - 0.021) < 1e-9);
        QVERIFY(qAbs(zone.values[9] - 0.029) < 1e-9);
        QVERIFY(qAbs(zone.values[10] - 0.062) < 1e-9);
        QVERIFY(qAbs(zone.values[11] - 0.078) < 1e-9);
    }

    // Filtered samples are the ones whose times are corrected.
    void manualMovingWindowCorrectsTimes()
    {
        ResponseTimeEditor editor;
        editor.setTemporal(trapezoid());
        editor.setCurrentFilter(MovingWindowAverage);
        // In Auto the recorded samples are used although a filter is selected, so there is nothing
        // to correct.
        QCOMPARE(editor.correction(0.008), 1.0);
        editor.setMode(Manual);
        QVERIFY(editor.filteredData() != editor.temporal()->timeAmplitudes());
        // Averaging over a window stretches the edges, and a factor below 1 shortens the measured
        // time to make up for it.
        QVERIFY(editor.correction(0.008) < 1.0);
    }

    // The results panel shows the measured times in milliseconds; a moving
    // window selected while the samples are used as recorded leaves them.
    void resultsPanelShowsTheTimes_data()
    {
        QTest::addColumn<int>("filter");
        QTest::newRow("no filter") << int(NoFilter);
        QTest::newRow("moving window 20") << int(MovingWindowAverage);
    }
    void resultsPanelShowsTheTimes()
    {
        QFETCH(int, filter);
        // The editor is declared before the panel and so is destroyed after it; the panel is given
        // a pointer to it below.
        ResponseTimeEditor editor;
        ResponseTimeResult panel;
        // Without an editor the panel has nothing to show and can't be used.
        QCOMPARE(panel.valueText(QStringLiteral("labelOnTimeValue")), QStringLiteral("NA"));
        QVERIFY(!panel.isEnabled());
        panel.setResponseTimeEditor(&editor);
        QVERIFY(panel.isEnabled());
        editor.setCurrentFilter(static_cast<ResponseTimeFilter>(filter));
        if (auto *average
            = dynamic_cast<Spectrane::MovingAverageFilter *>(editor.filter(MovingWindowAverage)))
            average->setAverage(20);
        // Made before the record is set, since that call is what sends the zone checked below.
        QSignalSpy zones(&editor, &ResponseTimeEditor::zoneChanged);
        editor.setTemporal(trapezoid());
        QCOMPARE(panel.peak(), 1);
        QCOMPARE(panel.valueText(QStringLiteral("labelOnTimeValue")), QStringLiteral("8.000e+00"));
        QCOMPARE(panel.valueText(QStringLiteral("labelOffTimeValue")), QStringLiteral("1.600e+01"));
        // The response time is the sum of both edges: 8 + 16 = 24 ms.
        QCOMPARE(panel.valueText(QStringLiteral("labelResponseTimeValue")),
                 QStringLiteral("2.400e+01"));
        QCOMPARE(panel.valueText(QStringLiteral("labelPeakValue")), QStringLiteral("1.000e+00"));
        QCOMPARE(panel.valueText(QStringLiteral("labelMinimumValue")), QStringLiteral("0.000e+00"));
        // The minimum is 0, so peak divided by minimum has no finite value to show.
        QCOMPARE(panel.valueText(QStringLiteral("labelContrastValue")), QStringLiteral("NA"));
        QVERIFY(panel.findChild<QGroupBox *>(QStringLiteral("groupBoxPeakValley"))
                    ->title()
                    .startsWith(QStringLiteral("Peaks(")));
        QVERIFY(!zones.isEmpty());
        // Field 9 is the time at which the rise reaches 90 %, sample 29 at 1 ms per sample.
        QVERIFY(qAbs(zones.last().at(0).value<Pexaro::ResponseTimeZone>().values[9] - 0.029)
                < 1e-9);
        // The fall time explains the fall time.
        QVERIFY(panel.findChild<QLabel *>(QStringLiteral("labelOffTime"))
                    ->toolTip()
                    .contains(QStringLiteral("Fall time = T")));

        // Disable hides the panel; back to Auto shows and refreshes it.
        panel.show();
        // The panel was shown just before, so it is the mode and not its initial state that hides
        // it here.
        editor.setMode(Disable);
        QVERIFY(panel.isHidden());
        editor.setMode(Auto);
        QVERIFY(!panel.isHidden());
        QCOMPARE(panel.valueText(QStringLiteral("labelOnTimeValue")), QStringLiteral("8.000e+00"));

        // No record: everything NA.
        editor.setTemporal({});
        // A calculation without a record must clear the texts of the last one, so that old times
        // don't stay on display.
        editor.calculate();
        QCOMPARE(panel.valueText(QStringLiteral("labelOnTimeValue")), QStringLiteral("NA"));
        // With no peak to choose from, the peak number can't be edited.
        QVERIFY(!panel.findChild<QSpinBox *>(QStringLiteral("spinBoxPeakValley"))->isEnabled());
    }

    // calculationsChanged() comes while the calculation lock is held: the
    // results panel's refresh starts no calculation, and a slot that tries
    // is refused instead of waiting for itself.
    void noCalculationFromACalculationsChangedSlot()
    {
        ResponseTimeEditor editor;
        ResponseTimeResult panel;
        panel.setResponseTimeEditor(&editor);
        editor.setTemporal(trapezoid());
        // This change and the next one recalculate with the panel attached. The count of 0 below
        // shows that its refresh never calls back into a calculation.
        editor.setNoiseLevel(0.2);
        editor.setMode(Manual);
        QCOMPARE(editor.refusedReentries(), 0);
        QCOMPARE(panel.valueText(QStringLiteral("labelOnTimeValue")), QStringLiteral("8.000e+00"));

        int calls = 0;
        // Connected within one thread, the lambda runs inside the emit, while the editor still
        // holds its lock. That is the situation in which waiting for the lock would never end.
        QMetaObject::Connection const misbehaving
            = connect(&editor, &ResponseTimeEditor::calculationsChanged, &editor, [&] {
                  ++calls;
                  editor.setSlide(5);
                  editor.calculate();
              });
        // Both warnings are expected: ignoreMessage() keeps them out of the log and fails the test
        // if one doesn't come.
        QTest::ignoreMessage(
            QtWarningMsg, "ResponseTimeEditor: setSlide from a calculationsChanged() slot refused");
        QTest::ignoreMessage(
            QtWarningMsg,
            "ResponseTimeEditor: calculate from a calculationsChanged() slot refused");
        // The zone is enabled by default, so this is a real change and sends
        // calculationsChanged().
        editor.setStepResponseZoneEnabled(false);
        // The lambda would otherwise answer the setSlide(5) further down as well and be refused
        // again.
        disconnect(misbehaving);
        // A single call shows that the refused attempts sent no further signal; the two refusals
        // are setSlide() and calculate().
        QCOMPARE(calls, 1);
        QCOMPARE(editor.refusedReentries(), 2);
        QCOMPARE(editor.slide(), 2);
        // Outside the signal the same calls work.
        editor.setSlide(5);
        QCOMPARE(editor.slide(), 5);
    }

    void zoneTravelsInTheViewsForm()
    {
        ResponseTimeEditor editor;
        QSignalSpy zones(&editor, &ResponseTimeEditor::zoneChanged);
        Pexaro::ResponseTimeZone zone;
        // Every field gets its own value (0.5, 1.5 and so on), so fields swapped or lost on the
        // way would break the comparison.
        for (int i = 0; i < Pexaro::ResponseTimeZone::Count; ++i)
            zone.values[i] = i + 0.5;
        editor.setZone(zone);
        QCOMPARE(zones.count(), 1);
        QCOMPARE(zones.first().at(0).value<Pexaro::ResponseTimeZone>(), zone);
    }

    void originalResponseFlag()
    {
        ResponseTimeEditor editor;
        QSignalSpy properties(&editor, &ResponseTimeEditor::propertyChanged);
        QSignalSpy calculations(&editor, &ResponseTimeEditor::calculationsChanged);
        // The flag is true by default, so setting it again is no change and must send neither
        // signal.
        editor.setOriginalResponseVisible(true);
        QCOMPARE(properties.count() + calculations.count(), 0);
        editor.setOriginalResponseVisible(false);
        QVERIFY(!editor.isOriginalResponseVisible());
        QCOMPARE(properties.count(), 1);
        QCOMPARE(calculations.count(), 1);
        // reset() brings the flag back to its default, undoing the change above.
        editor.reset();
        QVERIFY(editor.isOriginalResponseVisible());
    }

    // Degenerate records give empty results and never hang.
    void degenerateRecords_data()
    {
        QTest::addColumn<QVector<double>>("samples");
        QTest::addColumn<double>("interval");
        QTest::newRow("empty") << QVector<double>() << 0.001;
        QTest::newRow("one sample") << QVector<double> { 3.0 } << 0.001;
        // The samples do alternate, but all of them fall on the same instant, so any division by
        // the interval must be guarded against.
        QTest::newRow("zero interval") << QVector<double> { 0.0, 1.0, 0.0, 1.0, 0.0 } << 0.0;
        QTest::newRow("NaN") << QVector<double> { 0.0, qQNaN(), 1.0, qInf(), 0.0 } << 0.001;
    }
    void degenerateRecords()
    {
        QFETCH(QVector<double>, samples);
        QFETCH(double, interval);
        // A new editor for each mode keeps one run's results from reaching the next. The filter
        // and limits are switched on so that those steps meet the odd records too.
        for (int mode : { int(Auto), int(Manual), int(Disable) }) {
            ResponseTimeEditor editor;
            editor.setCurrentFilter(MovingWindowAverage);
            editor.setLimitsEnabled(true);
            editor.setMode(static_cast<ResponseTimeMode>(mode));
            editor.setTemporal(QSharedPointer<Spectrane::Temporal>(
                new Spectrane::Temporal(interval, samples, 0.0, 0.0)));
            // Runs from 0 to one past the last peak, so numbers outside the valid range are asked
            // for as well; with no peaks these are 0 and 1.
            for (int peak = 0; peak <= editor.peaks() + 1; ++peak) {
                double rise = -1.0;
                double fall = -1.0;
                Pexaro::ResponseTimeZone zone;
                editor.responseTime(Spectrane::PeakMode, peak, rise, fall, &zone);
                // NaN is accepted as "no time"; an infinite rise is not.
                QVERIFY(std::isfinite(rise) || std::isnan(rise));
            }
            double response = 0.0;
            double lower = 0.0;
            double upper = 0.0;
            // At 1 ms per sample, 0 to 0.004 s spans five samples, the full length of the NaN
            // record and more than the shorter ones have.
            editor.manualResponseTime(0.0, 0.004, response, lower, upper);
            // Fewer than two samples leave no stretch of time to measure, so the response must be
            // 0.
            if (samples.size() < 2)
                QCOMPARE(response, 0.0);
            // Bounds the transitions by the number of samples; an empty record must have none.
            QVERIFY(editor.transitions().size() <= samples.size());
        }
    }
};

VISTREL_TEST(TestResponseTimeEditor)
#include "tst_responsetimeeditor.moc"
