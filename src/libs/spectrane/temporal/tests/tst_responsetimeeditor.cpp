/*
 * Checks the response time editor against small synthetic records whose edges, levels and turn
 * positions can be worked out by hand. A record goes in through setTemporal, settings such as
 * mode, filter, slide and limits shape the samples and the turns found in them, and the tests read
 * back indices, times and signal counts. Most checks use one trapezoid pulse with 1 ms steps, so a
 * sample index is also its time in milliseconds. Signal spies are attached after the setup steps
 * whose signals should not be counted.
 */
#include <spectrane/temporal/movingaveragefilter.h>
#include <spectrane/temporal/responsetimeeditor.h>
#include <spectrane/temporal/temporal.h>
#include <testsupport/testregistry.h>

#include <QSignalSpy>
#include <QTest>

#include <cmath>

using namespace Spectrane;

namespace {

// 10 samples at 0, a linear rise over 10 samples to 100, 20 samples at 100,
// a linear fall over 10 samples and 10 samples at 0; 1 ms apart. Between
// the 10 % and 90 % levels each edge takes 8 samples.
QSharedPointer<Temporal> pulse()
{
    QVector<double> x(10, 0.0);
    // The rise starts at 10, not 0, so sample 10 holds 10, sample 18 holds 90 and sample 19
    // already holds 100.
    for (int k = 0; k < 10; ++k)
        x << 10.0 * (k + 1);
    // With the end of the rise, the top covers samples 19 to 39.
    x << QVector<double>(20, 100.0);
    // Sample 40 holds 90, sample 48 holds 10 and sample 49 is the first 0 after the pulse.
    for (int k = 0; k < 10; ++k)
        x << 100.0 - 10.0 * (k + 1);
    x << QVector<double>(10, 0.0);
    return QSharedPointer<Temporal>::create(0.001, x, 0.0, 100.0);
}

// The tolerance is absolute and tiny beside the 0.001 step: a difference of times such as 0.018 -
// 0.010 may miss 0.008 by a rounding error, but a shift of one sample still fails.
bool near(double a, double b)
{
    return std::abs(a - b) < 1e-12;
}

} // namespace

// Qt Test runs the private slots as tests and calls a slot ending in _data first to supply rows.
// Editors are local to each test, so no settings carry over between them.
class TestResponseTimeEditor : public QObject
{
    Q_OBJECT

private slots:
    void defaults()
    {
        ResponseTimeEditor editor;
        QCOMPARE(editor.mode(), Auto);
        QCOMPARE(editor.currentFilter(), NoFilter);
        QCOMPARE(editor.slide(), 2);
        QCOMPARE(editor.noiseLevel(), 0.05);
        QVERIFY(!editor.isLimitsEnabled());
        QCOMPARE(editor.levelLowerLimit(), 0.0);
        QCOMPARE(editor.levelUpperLimit(), 1.0);
        QCOMPARE(editor.stepResponseZoneLowerLimit(), 0.1);
        QCOMPARE(editor.stepResponseZoneUpperLimit(), 0.9);
        QVERIFY(editor.isStepResponseZoneEnabled());
        QVERIFY(editor.temporal().isNull());
        QCOMPARE(editor.peaks(), 0);
        QCOMPARE(editor.minimumIndex(), -1);
        // The zone has to be known to the meta-type system by this name, or a signal spy could not
        // record it as a signal argument.
        QVERIFY(QMetaType::type("Spectrane::ResponseTimeZone") != QMetaType::UnknownType);
    }

    // Rejected and unchanged values must be silent: neither signal may fire. The accepted ends,
    // 0.9 for the noise level and 20 for the slide, then give one property signal each.
    void settersIgnoreOutOfRangeAndEqualValues()
    {
        ResponseTimeEditor editor;
        QSignalSpy property(&editor, &ResponseTimeEditor::propertyChanged);
        QSignalSpy calculations(&editor, &ResponseTimeEditor::calculationsChanged);
        editor.setNoiseLevel(0.95);
        editor.setSlide(21);
        editor.setSlide(1);
        editor.setLevelLowerLimit(-0.1);
        editor.setNoiseLevel(0.05);
        editor.setSlide(2);
        editor.setStepResponseZoneLowerLimit(1.5);
        QCOMPARE(property.count(), 0);
        QCOMPARE(calculations.count(), 0);
        editor.setNoiseLevel(0.9);
        editor.setSlide(20);
        QCOMPARE(editor.noiseLevel(), 0.9);
        QCOMPARE(editor.slide(), 20);
        QCOMPARE(property.count(), 2);
    }

    void riseAndFallOfAPulse_data()
    {
        QTest::addColumn<int>("mode");
        // The column type is int, so the enum value is converted here and cast back in the test.
        QTest::newRow("peak mode") << int(PeakMode);
        QTest::newRow("valley mode") << int(ValleyMode);
    }

    void riseAndFallOfAPulse()
    {
        QFETCH(int, mode);
        ResponseTimeEditor editor;
        QSignalSpy changed(&editor, &ResponseTimeEditor::temporalChanged);
        QVERIFY(editor.setTemporal(pulse()));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(editor.peaks(), 1);
        // The valleys are sample 0, the start of the record, and sample 49, the foot of the
        // falling edge.
        QCOMPARE(editor.valleys(), 2);
        QCOMPARE(editor.maximum(), 100.0);
        // Among equal samples the maximum index is the first, 19, whereas the peak turn checked
        // below sits on the last one, 39, where the slope turns downwards.
        QCOMPARE(editor.maximumIndex(), 19);
        int previous = 0, next = 0;
        QCOMPARE(editor.findPeakValleyIndices(1, previous, next), 39);
        QCOMPARE(previous, 0);
        QCOMPARE(next, 49);

        // Starting from -1 shows that the call wrote the results, since 0 is itself a possible
        // answer.
        double rise = -1, fall = -1;
        ResponseTimeZone zone;
        editor.responseTime(static_cast<TemporalTransitionMode>(mode), 1, rise, fall, &zone);
        // Between the levels 0 and 100 the default 0.1 and 0.9 limits lie at 10 and 90. The rise
        // meets them at samples 10 and 18, the fall at 40 and 48, so each takes 8 ms in both
        // modes.
        QVERIFY2(near(rise, 0.008), qPrintable(QString::number(rise)));
        QVERIFY2(near(fall, 0.008), qPrintable(QString::number(fall)));
        QVERIFY(near(zone.riseLowerTime, 0.010));
        QVERIFY(near(zone.riseUpperTime, 0.018));
        QVERIFY(near(zone.fallUpperTime, 0.040));
        QVERIFY(near(zone.fallLowerTime, 0.048));
        QCOMPARE(zone.riseLowerLevel, 10.0);
        QCOMPARE(zone.fallUpperLevel, 90.0);
        QCOMPARE(zone.riseEndLevel, 100.0);
        QCOMPARE(zone.startTime, 0.0);
        QVERIFY(near(zone.endTime, 0.049));

        // The pulse has one cycle, so asking for cycle 2 gives a zero time and leaves the zone at
        // its initial -1 values.
        ResponseTimeZone untouched;
        editor.responseTime(PeakMode, 2, rise, fall, &untouched);
        QCOMPARE(rise, 0.0);
        QCOMPARE(untouched.startTime, -1.0);
    }

    // The record starts near its peak, so no valley is put before the peak:
    // only the falling edge is measured.
    void peakWithoutAValleyBeforeIt()
    {
        QVector<double> x { 95, 96, 97, 98, 99, 100 };
        for (int k = 1; k <= 10; ++k)
            x << 100.0 - 10.0 * k;
        x << QVector<double>(4, 0.0);
        ResponseTimeEditor editor;
        editor.setTemporal(QSharedPointer<Temporal>::create(0.001, x, 0.0, 100.0));
        int previous = 0, next = 0;
        QCOMPARE(editor.findPeakValleyIndices(1, previous, next), 5);
        // -1 means that there is no valley on that side; it must not be used as a sample index.
        QCOMPARE(previous, -1);
        QCOMPARE(next, 15);
        double rise = -1, fall = -1;
        ResponseTimeZone zone;
        editor.responseTime(PeakMode, 1, rise, fall, &zone);
        QCOMPARE(rise, 0.0);
        // The fall passes 90 at sample 6 and 10 at sample 14.
        QVERIFY(near(fall, 0.008));
        QCOMPARE(zone.riseStartLevel, -1.0);
        QCOMPARE(zone.riseLowerTime, -1.0);
        // Without a valley the zone still starts at the first sample, while the rise fields that
        // need one stay at -1.
        QCOMPARE(zone.startTime, 0.0);
        QCOMPARE(zone.riseEndLevel, 100.0);
        QVERIFY(near(zone.endTime, 0.015));
    }

    void manualWindow()
    {
        ResponseTimeEditor editor;
        editor.setTemporal(pulse());
        double response = -1, lower = -1, upper = -1;
        editor.manualResponseTime(0.005, 0.025, response, lower, upper);
        QVERIFY(near(response, 0.008));
        QVERIFY(near(lower, 0.010));
        QVERIFY(near(upper, 0.018));
        // The ends are given in reverse order and the falling edge is still measured. The lower
        // level is then reached later, at 0.048, than the upper one at 0.040, yet the response
        // stays positive.
        editor.setCustomRange(0.055, 0.035);
        editor.manualResponseTime(response, lower, upper);
        QVERIFY(near(response, 0.008));
        QVERIFY(near(lower, 0.048));
        QVERIFY(near(upper, 0.040));
        // Inside the top: no sample at or below the lower level.
        editor.manualResponseTime(0.022, 0.035, response, lower, upper);
        QCOMPARE(response, 0.0);
        QCOMPARE(lower, 0.0);
        // Outside the record.
        editor.manualResponseTime(-1.0, 0.01, response, lower, upper);
        QCOMPARE(response, 0.0);
        editor.clearCustomRange();
        QCOMPARE(editor.customRangeEnd(), 0.0);
    }

    void samePointerOnlyNotifies()
    {
        ResponseTimeEditor editor;
        QSharedPointer<Temporal> const record = pulse();
        editor.setTemporal(record);
        QSignalSpy calculations(&editor, &ResponseTimeEditor::calculationsChanged);
        QSignalSpy temporal(&editor, &ResponseTimeEditor::temporalChanged);
        // Setting the same record again returns false and does not report a new record, but
        // listeners are still told once to refresh their results.
        QVERIFY(!editor.setTemporal(record));
        QCOMPARE(calculations.count(), 1);
        QCOMPARE(temporal.count(), 0);
    }

    void filtersApplyInManualModeOnly()
    {
        ResponseTimeEditor editor;
        QSharedPointer<Temporal> const record = pulse();
        editor.setTemporal(record);
        editor.setCurrentFilter(MovingWindowAverage);
        // In the initial Auto mode the chosen filter is remembered but the samples stay as
        // recorded.
        QCOMPARE(editor.filteredData(), record->timeAmplitudes());
        // Unfiltered samples need no correction of their times.
        QCOMPARE(editor.correction(0.005), 1.0);
        editor.setMode(Disable);
        QCOMPARE(editor.correction(0.005), 1.0);
        editor.setMode(Manual);
        QVERIFY(near(editor.correction(0.005), 0.635));
        QVERIFY(editor.filteredData() != record->timeAmplitudes());
        QCOMPARE(editor.filteredData().at(5), 0.0);
        // The window of five runs forward from the sample: samples 8 to 12 hold 0, 0, 10, 20 and
        // 30, giving 12. A centred window would give 2.
        QCOMPARE(editor.filteredData().at(8), (0 + 0 + 10 + 20 + 30) / 5.0);
        editor.setCurrentFilter(NoFilter);
        QCOMPARE(editor.filteredData(), record->timeAmplitudes());
        QCOMPARE(editor.correction(0.005), 1.0);
        QVERIFY(editor.filter(MovingWindowAverage) != nullptr);
        // There is no filter object for NoFilter, so callers must check for null before using the
        // result.
        QVERIFY(editor.filter(NoFilter) == nullptr);
    }

    void autoUpdateOffDefersFiltering()
    {
        ResponseTimeEditor editor;
        editor.setTemporal(pulse());
        editor.setMode(Manual);
        editor.setLimitsEnabled(true);
        editor.setAutoUpdate(false);
        QSignalSpy property(&editor, &ResponseTimeEditor::propertyChanged);
        editor.setLevelUpperLimit(0.5);
        // The setting changes and is announced at once; only the calculation waits, so the maximum
        // stays at 100 until update() brings it to 0.5 of the 0 to 100 range.
        QCOMPARE(property.count(), 1);
        QCOMPARE(editor.maximum(), 100.0);
        editor.update();
        QCOMPARE(editor.maximum(), 50.0);
        // A new record is taken but not filtered until asked.
        QVector<double> const before = editor.filteredData();
        // Until the next update, filteredData() still belongs to the previous record although the
        // new one was accepted.
        QVERIFY(editor.setTemporal(
            QSharedPointer<Temporal>::create(0.001, QVector<double>(8, 3.0), 0.0, 10.0)));
        QCOMPARE(editor.filteredData(), before);
    }

    void contrast()
    {
        ResponseTimeEditor editor;
        editor.setTemporal(
            QSharedPointer<Temporal>::create(0.001, QVector<double> { 1e-13, 1, 0.5 }, 0.0, 1.0));
        // Dividing by a minimum as small as 1e-13 would give a huge, meaningless ratio, so the
        // contrast is 0. The second record gives 100 / 2 = 50.
        QCOMPARE(editor.contrast(), 0.0);
        editor.setTemporal(
            QSharedPointer<Temporal>::create(0.001, QVector<double> { 2, 100, 50 }, 0.0, 100.0));
        QCOMPARE(editor.contrast(), 50.0);
    }

    void singleSampleAndNoRecord()
    {
        ResponseTimeEditor editor;
        editor.setTemporal(
            QSharedPointer<Temporal>::create(0.001, QVector<double> { 4 }, 0.0, 5.0));
        // One sample is too few for extremes, so the index stays -1, but the transition list still
        // has one entry per sample.
        QCOMPARE(editor.minimumIndex(), -1);
        QCOMPARE(editor.transitions().size(), 1);
        // A null record is accepted; afterwards times come back as 0 and the correction as the
        // neutral factor 1.
        editor.setTemporal(QSharedPointer<Temporal>());
        double response = -1, lower = -1, upper = -1;
        editor.manualResponseTime(0, 1, response, lower, upper);
        QCOMPARE(response, 0.0);
        double rise = -1, fall = -1;
        editor.responseTime(PeakMode, 1, rise, fall, nullptr);
        QCOMPARE(rise, 0.0);
        QCOMPARE(editor.correction(0.1), 1.0);
    }

    // A slot connected to the result signal may start a calculation itself.
    void reentrantCalculation()
    {
        ResponseTimeEditor editor;
        int nested = 0;
        connect(&editor, &ResponseTimeEditor::calculationsChanged, &editor, [&] {
            // Only the first signal changes the slide. Moving it from 2 to 3 starts a second
            // calculation while the first is still emitting, hence at least two signals.
            if (nested++ == 0)
                editor.setSlide(3);
        });
        editor.setTemporal(pulse());
        QVERIFY(nested >= 2);
        QCOMPARE(editor.slide(), 3);
    }

    void resetRestoresTheDefaults()
    {
        ResponseTimeEditor editor;
        editor.setTemporal(pulse());
        editor.setMode(Manual);
        editor.setCurrentFilter(MovingWindowAverage);
        editor.setNoiseLevel(0.3);
        editor.setSlide(5);
        editor.setLimitsEnabled(true);
        editor.setLevelLowerLimit(0.2);
        editor.setStepResponseZoneLimits(0.2, 0.8);
        editor.setStepResponseZoneEnabled(false);
        // The cast relies on this filter kind being a MovingAverageFilter. Its own width must be
        // reset too, from 9 back to 5.
        static_cast<MovingAverageFilter *>(editor.filter(MovingWindowAverage))->setAverage(9);
        QSignalSpy mode(&editor, &ResponseTimeEditor::modeChanged);
        editor.reset();
        QCOMPARE(mode.count(), 1);
        QCOMPARE(editor.mode(), Auto);
        QCOMPARE(editor.currentFilter(), NoFilter);
        QCOMPARE(editor.noiseLevel(), 0.05);
        QCOMPARE(editor.slide(), 2);
        QVERIFY(!editor.isLimitsEnabled());
        QCOMPARE(editor.levelLowerLimit(), 0.0);
        QCOMPARE(editor.stepResponseZoneLowerLimit(), 0.1);
        QVERIFY(editor.isStepResponseZoneEnabled());
        QCOMPARE(static_cast<MovingAverageFilter *>(editor.filter(MovingWindowAverage))->average(),
                 5);
        // The record survives the reset, and its samples are unfiltered again.
        QCOMPARE(editor.filteredData(), pulse()->timeAmplitudes());
    }

    void zoneSignal()
    {
        ResponseTimeEditor editor;
        QSignalSpy spy(&editor, &ResponseTimeEditor::zoneChanged);
        ResponseTimeZone zone;
        zone.startTime = 0.25;
        editor.setZone(zone);
        QCOMPARE(spy.count(), 1);
        // The spy keeps the argument as a QVariant, so the zone is read back through its
        // registered type; 0.25 differs from the initial -1.
        QCOMPARE(spy.at(0).at(0).value<ResponseTimeZone>().startTime, 0.25);
    }
};

VISTREL_TEST(TestResponseTimeEditor)
#include "tst_responsetimeeditor.moc"
