/*
 * Exercises Temporal, a series of samples spaced by a fixed interval, through Qt Test slots. A
 * slot ending in _data fills a table, and the slot of the same name without the suffix runs once
 * for each row, fetching the columns by name. The cases run from emptiness, extremes and
 * calibration to nearest-sample lookup, copying, comparison and streaming. The slots build their
 * own objects and share no state, so they can run in any order or alone.
 */
#include <spectrane/temporal/temporal.h>
#include <testsupport/testregistry.h>

#include <QDataStream>
#include <QTest>
#include <QVariant>

#include <cmath>

using Spectrane::Temporal;

class TestTemporal : public QObject
{
    Q_OBJECT

private slots:
    void emptinessDependsOnIntervalAndSamples()
    {
        Temporal const none;
        QVERIFY(none.isEmpty());
        QVERIFY(!none.isValid());
        QCOMPARE(none.samplingRate(), 0.0);
        QCOMPARE(none.calibrationFactor(), 0.0);
        QCOMPARE(none.photometricType(), -1);

        // An interval above zero is enough to make the series non-empty, even with no samples.
        Temporal const intervalOnly(0.001, {}, 0.0, 1.0);
        QVERIFY(!intervalOnly.isEmpty());
        QVERIFY(intervalOnly.isValid());
        // -0.0 compares equal to 0.0, so it counts as no interval and, without samples, the series
        // is empty.
        Temporal const negativeInterval(-0.0, {}, 0.0, 1.0);
        QVERIFY(negativeInterval.isEmpty());
    }

    void extremesAndTimes_data()
    {
        QTest::addColumn<QVector<double>>("samples");
        QTest::addColumn<double>("maximum");
        QTest::addColumn<int>("maximumIndex");
        QTest::addColumn<double>("minimum");
        QTest::addColumn<int>("minimumIndex");
        QTest::newRow("single") << QVector<double> { 4.5 } << 4.5 << 0 << 4.5 << 0;
        QTest::newRow("constant") << QVector<double> { 2, 2, 2 } << 2.0 << 0 << 2.0 << 0;
        // The maximum 5 stands at indices 1 and 2 and the minimum 0 at 3 and 4; the first of each
        // pair is expected.
        QTest::newRow("ties keep the earliest")
            << QVector<double> { 1, 5, 5, 0, 0 } << 5.0 << 1 << 0.0 << 3;
        QTest::newRow("negative") << QVector<double> { -1, -3, 2, -3 } << 2.0 << 2 << -3.0 << 1;
    }

    void extremesAndTimes()
    {
        QFETCH(QVector<double>, samples);
        QFETCH(double, maximum);
        QFETCH(int, maximumIndex);
        QFETCH(double, minimum);
        QFETCH(int, minimumIndex);
        // The limits lie outside the samples of every row, so they can only match if they are kept
        // as given rather than derived from the data.
        Temporal const t(0.25, samples, -10.0, 10.0);
        QCOMPARE(t.maximumAmplitude(), maximum);
        QCOMPARE(t.maximumAmplitudeIndex(), maximumIndex);
        QCOMPARE(t.minimumAmplitude(), minimum);
        QCOMPARE(t.minimumAmplitudeIndex(), minimumIndex);
        QCOMPARE(t.intervals().size(), samples.size());
        // Times start at 0 and grow by the interval, so sample 2 sits at 0.5.
        for (int i = 0; i < samples.size(); ++i)
            QCOMPARE(t.intervals().at(i), i * 0.25);
        QCOMPARE(t.minimumAmplitudeLimit(), -10.0);
        QCOMPARE(t.maximumAmplitudeLimit(), 10.0);
    }

    void calibrationFactor_data()
    {
        QTest::addColumn<double>("factor");
        QTest::addColumn<int>("type");
        QTest::addColumn<double>("expectedFactor");
        QTest::addColumn<int>("expectedType");
        QTest::newRow("given") << 2.5 << 1 << 2.5 << 1;
        // A factor of zero or below is replaced by 1.0, and the type passed with it is dropped to
        // -1.
        QTest::newRow("zero") << 0.0 << 1 << 1.0 << -1;
        QTest::newRow("negative") << -3.0 << 2 << 1.0 << -1;
    }

    void calibrationFactor()
    {
        QFETCH(double, factor);
        QFETCH(int, type);
        QFETCH(double, expectedFactor);
        QFETCH(int, expectedType);
        Temporal const t(0.01, { 1, 2 }, 0, 10, factor, type);
        QCOMPARE(t.calibrationFactor(), expectedFactor);
        QCOMPARE(t.photometricType(), expectedType);
        // Leaving the factor out differs from passing zero: it stays 0.0 instead of becoming 1.0.
        QCOMPARE(Temporal(0.01, { 1, 2 }, 0, 10).calibrationFactor(), 0.0);
    }

    void samplingRate()
    {
        // The rate is the reciprocal of the interval, 1 / 0.0001 = 10000; intervals of zero or
        // below give 0 instead of an infinite or negative rate.
        QCOMPARE(Temporal(0.0001, { 1 }, 0, 1).samplingRate(), 10000.0);
        QCOMPARE(Temporal(0.0, { 1 }, 0, 1).samplingRate(), 0.0);
        QCOMPARE(Temporal(-1.0, { 1 }, 0, 1).samplingRate(), 0.0);
    }

    void findClosestIndex_data()
    {
        QTest::addColumn<double>("time");
        QTest::addColumn<double>("interval");
        QTest::addColumn<int>("index");
        QTest::newRow("tie goes to the lower") << 2.5 << 1.0 << 2;
        QTest::newRow("nearer the upper") << 2.6 << 1.0 << 3;
        // 1.0 / 0.001 points at index 1000, which is held to the last of the ten samples, 9.
        QTest::newRow("beyond the end") << 1.0 << 0.001 << 9;
        QTest::newRow("before the start") << -4.0 << 1.0 << 0;
        // With no interval to divide by, a positive time lands on the last sample and time zero on
        // the first.
        QTest::newRow("zero interval") << 1.0 << 0.0 << 9;
        QTest::newRow("zero time and interval") << 0.0 << 0.0 << 0;
    }

    void findClosestIndex()
    {
        QFETCH(double, time);
        QFETCH(double, interval);
        QFETCH(int, index);
        QCOMPARE(Temporal::findClosestIndex(time, QVector<double>(10, 1.0), interval), index);
    }

    void findClosestIndexOfNoSamplesIsNone()
    {
        // Without samples there is no index to hold the result to, so -1 is returned, not 0.
        QCOMPARE(Temporal::findClosestIndex(1.0, {}, 1.0), -1);
    }

    void copiesCompareEqualAndKeepEverything()
    {
        Temporal const original(0.5, { 3, 1, 4, 1, 5 }, -2.0, 9.0, 2.5, 3);
        Temporal copy(original);
        QVERIFY(copy == original);
        QCOMPARE(copy.minimumAmplitudeLimit(), -2.0);
        QCOMPARE(copy.maximumAmplitudeLimit(), 9.0);
        QCOMPARE(copy.calibrationFactor(), 2.5);
        QCOMPARE(copy.photometricType(), 3);
        QCOMPARE(copy.maximumAmplitudeIndex(), 4);

        Temporal assigned;
        assigned = original;
        QVERIFY(assigned == original);
        // Assigning through a reference to the same object checks that self-assignment leaves the
        // contents intact.
        Temporal &self = assigned;
        assigned = self;
        QVERIFY(assigned == original);

        // Changing a sample detaches it from the original and leaves the
        // extremes as they were.
        copy[4] = -7.0;
        QCOMPARE(original[4], 5.0);
        QVERIFY(copy != original);
        QCOMPARE(copy.maximumAmplitude(), 5.0);
        // Similarity survives the changed sample, so it is looser than equality; the series below
        // differs in interval, sample count and limits at once.
        QVERIFY(copy.isSimilar(original));
        QVERIFY(!copy.isSimilar(Temporal(0.25, { 1 }, 0, 1)));
    }

    void nanSamplesNeverCompareEqual()
    {
        // The two series are built separately, so their samples are compared one by one, and NaN
        // is unequal even to itself.
        Temporal const a(1.0, { 1.0, std::nan("") }, 0, 1);
        Temporal const b(1.0, { 1.0, std::nan("") }, 0, 1);
        QVERIFY(a != b);
        QVERIFY(a == a); // shared storage
    }

    void persistentFormsCarryNoData()
    {
        Temporal const source(0.5, { 1, 2, 3 }, 0, 5);
        Temporal target(0.25, { 9, 8 }, 1, 2);
        QVariant variant;
        variant << source;
        QCOMPARE(variant.userType(), int(QMetaType::QVariantMap));
        QVERIFY(variant.toMap().isEmpty());
        variant >> target;
        QCOMPARE(target.timeAmplitudes(), (QVector<double> { 9, 8 }));

        QByteArray bytes;
        {
            QDataStream out(&bytes, QIODevice::WriteOnly);
            // The marker follows the series in the stream, so it reads back as 42 only if reading
            // the series consumes exactly as many bytes as writing it produced.
            out << source << 42;
        }
        QDataStream in(bytes);
        int marker = 0;
        in >> target >> marker;
        QCOMPARE(marker, 42);
        QCOMPARE(target.samplingInterval(), 0.25);
    }
};

VISTREL_TEST(TestTemporal)
#include "tst_temporal.moc"
