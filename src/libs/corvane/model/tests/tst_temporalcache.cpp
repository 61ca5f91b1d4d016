/*
 * Checks the filtered time series that a Measurement works out from its reading and keeps until it
 * is invalidated or the reading is replaced. A filter that doubles its samples stands in for a
 * real one and records its input and its number of calls, so a test can tell a fresh calculation
 * from a kept result. The tests cover which samples reach the filter, how the flicker search
 * frequency is chosen, and what happens when another thread invalidates during reads. A request
 * has to follow an invalidation or a new reading for a new series to show.
 */
#include <corvane/testing/corvanetesting.h>

#include <corvane/model/measurement.h>

#include <colorimeter/readings.h>
#include <spectrane/spectra/interpolation.h>
#include <spectrane/spectra/spectrum.h>
#include <spectrane/temporal/flicker.h>
#include <spectrane/temporal/idigitalfilter.h>
#include <spectrane/temporal/temporal.h>

#include <testsupport/testregistry.h>

#include <QDateTime>
#include <QMutex>
#include <QTest>

#include <atomic>
#include <thread>

using namespace Application;
using namespace CorvaneTesting;

namespace {

// Doubles the samples and remembers what it was given.
class DoublingFilter : public Spectrane::IDigitalFilter
{
public:
    // The copy is enabled and has counters of its own. The tests look at the filter they passed
    // in, so work done by a clone would not show there.
    Spectrane::DigitalFilterPtr clone() const override
    {
        return Spectrane::DigitalFilterPtr(new DoublingFilter);
    }
    bool isValid() const override { return true; }
    bool isEnabled() const override { return enabled; }
    QVector<double> filter(double rate, QVector<double> samples) override
    {
        // Keeps the notes of one call together if two threads filter at once. The tests read the
        // fields without the lock, at points where no other thread is running.
        QMutexLocker locker(&mutex);
        ++calls;
        lastRate = rate;
        // Keeps the samples as they came in: the loop below changes only its own copy, as the
        // vector detaches on the first write.
        input = samples;
        for (double &sample : samples)
            sample *= 2;
        return samples;
    }

    bool enabled = true;
    QMutex mutex;
    int calls = 0;
    double lastRate = 0;
    QVector<double> input;
};

// Wraps the series as the measurement's reading. The time stamp plays no part in the results.
QSharedPointer<Measurement> temporalMeasurement(QSharedPointer<Spectrane::Temporal> series)
{
    return measurementOf(
        Meter::IReadingPtr(new Colorimeter::TemporalReading(series, QDateTime::currentDateTime())));
}

} // namespace

// The tests build their own measurement and filter, so the kept series and the call count start
// afresh in them.
class tst_TemporalCache : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { registerClasses(); }

    void inactiveFilterGivesTheOwnSeries()
    {
        auto const series = QSharedPointer<Spectrane::Temporal>::create(
            0.01, QVector<double> { 0.2, 0.4, 0.6 }, 0.0, 1.0);
        auto const m = temporalMeasurement(series);
        auto const filter = QSharedPointer<DoublingFilter>::create();
        filter->enabled = false;
        // Compares addresses: with a disabled filter or none, and no frequency override, the
        // reading's own series comes back and not an equal copy.
        QCOMPARE(m->temporal(filter, false, 100).data(), series.data());
        QCOMPARE(m->temporal(Spectrane::DigitalFilterPtr(), false, 100).data(), series.data());
        QCOMPARE(filter->calls, 0);
    }

    // Minimum 0.2: the filter works on the ripple and the level comes back.
    void filterSeesTheRippleOnly()
    {
        auto const series = QSharedPointer<Spectrane::Temporal>::create(
            0.01, QVector<double> { 0.2, 0.4, 0.6 }, 0.0, 1.0);
        QCOMPARE(series->minimumAmplitude(), 0.2);
        auto const m = temporalMeasurement(series);
        auto const filter = QSharedPointer<DoublingFilter>::create();

        // The minimum of 0.2 is taken off before filtering and added again after: 0.2, 0.4, 0.6 go
        // in as 0, 0.2, 0.4, are doubled to 0, 0.4, 0.8 and come out as 0.2, 0.6, 1.0. Doubled as
        // they are, they would end at 1.2.
        QSharedPointer<Spectrane::Temporal> const first = m->temporal(filter, false, 100);
        QVERIFY(first);
        QVERIFY(!dynamic_cast<Spectrane::Flicker *>(first.data()));
        QCOMPARE(filter->input.size(), 3);
        // qFuzzyCompare works relative to its arguments and is no use against zero, hence the
        // other function here.
        QVERIFY(qFuzzyIsNull(filter->input.at(0)));
        QVERIFY(qFuzzyCompare(filter->input.at(1), 0.2));
        QVERIFY(qFuzzyCompare(filter->input.at(2), 0.4));
        // One sample each 0.01 makes a rate of 1 / 0.01 = 100.
        QCOMPARE(filter->lastRate, 100.0);
        QVector<double> const out = first->timeAmplitudes();
        QVERIFY(qFuzzyCompare(out.at(0), 0.2));
        QVERIFY(qFuzzyCompare(out.at(1), 0.6));
        QVERIFY(qFuzzyCompare(out.at(2), 1.0));
        QCOMPARE(first->samplingInterval(), 0.01);
        QCOMPARE(first->maximumAmplitudeLimit(), 1.0);

        // Cached until invalidated, whatever is asked for.
        QCOMPARE(m->temporal(filter, true, 5).data(), first.data());
        QCOMPARE(filter->calls, 1);
        m->invalidateTemporalCache(filter, false, 100);
        QSharedPointer<Spectrane::Temporal> const second = m->temporal(filter, false, 100);
        // `first` still holds the old series, so its address cannot be given to the new one and
        // the comparison is reliable.
        QVERIFY(second && second.data() != first.data());
        // The invalidation and the request after it cost one run of the filter between them.
        QCOMPARE(filter->calls, 2);
    }

    void levelAtOrBelowZeroIsFilteredAsItIs()
    {
        auto const series = QSharedPointer<Spectrane::Temporal>::create(
            0.01, QVector<double> { -0.1, 0.3 }, -1.0, 1.0);
        auto const m = temporalMeasurement(series);
        auto const filter = QSharedPointer<DoublingFilter>::create();
        QVERIFY(m->temporal(filter, false, 100));
        // With a minimum of -0.1 nothing is taken off, or the input would be 0 and 0.4. No
        // arithmetic is done on the samples, so an exact comparison holds.
        QCOMPARE(filter->input, (QVector<double> { -0.1, 0.3 }));
    }

    // The number passed in counts only when the flag before it is true. Otherwise the new series
    // takes over the search frequency of the reading's own.
    void flickerSearchFrequency()
    {
        Meter::IReadingPtr const reading = kv900Reading(KV900Mode::Temporal);
        auto const own = dynamic_cast<Colorimeter::ITemporalReading *>(reading.data())->temporal();
        // Points into the series that `own` keeps alive.
        auto const *source = dynamic_cast<Spectrane::Flicker *>(own.data());
        QVERIFY(source);
        auto const m = measurementOf(reading);
        auto const filter = QSharedPointer<DoublingFilter>::create();

        auto const built = m->temporal(filter, false, 55);
        auto const *flicker = dynamic_cast<Spectrane::Flicker *>(built.data());
        QVERIFY(flicker);
        QCOMPARE(flicker->maximumflickerSearchFrequency(), source->maximumflickerSearchFrequency());
        // A different frequency does not rebuild the series, which is why the override below needs
        // an invalidation first.
        QCOMPARE(m->temporal(filter, false, 77).data(), built.data());

        m->invalidateTemporalCache(filter, true, 55);
        auto const overridden = m->temporal(filter, true, 55);
        QCOMPARE(
            dynamic_cast<Spectrane::Flicker *>(overridden.data())->maximumflickerSearchFrequency(),
            55.0);

        // An override without a filter passes the samples through.
        m->invalidateTemporalCache(Spectrane::DigitalFilterPtr(), true, 60);
        auto const unfiltered = m->temporal(Spectrane::DigitalFilterPtr(), true, 60);
        QVERIFY(unfiltered);
        QCOMPARE(unfiltered->timeAmplitudes().size(), own->timeAmplitudes().size());
        // Looks at one sample in 97 to save time. Adding 1.0 to both sides keeps the relative
        // comparison usable for samples at or near zero.
        for (int i = 0; i < own->timeAmplitudes().size(); i += 97)
            QVERIFY(qFuzzyCompare(1.0 + unfiltered->timeAmplitudes().at(i),
                                  1.0 + own->timeAmplitudes().at(i)));
    }

    void noTemporalReadingBuildsNothing()
    {
        auto const m = measurementOf(kv900Reading(KV900Mode::Spectral));
        auto const filter = QSharedPointer<DoublingFilter>::create();
        QVERIFY(!m->temporal(filter, false, 100));
        // The override has nothing to build on either, so the result is null whatever the flag
        // says.
        QVERIFY(!m->temporal(filter, true, 100));
        QCOMPARE(filter->calls, 0);
    }

    // A reading put in place of another is the one asked from then on: the
    // filtered series and the resampled spectrum worked out from the one
    // before are not kept.
    void newReadingIsWorkedOutAfresh()
    {
        auto const m = measurementOf(kv900Reading(KV900Mode::Spectral));
        auto const filter = QSharedPointer<DoublingFilter>::create();
        // Asks once while there is no temporal reading, so that a remembered "nothing" has to be
        // dropped as well.
        QVERIFY(!m->temporal(filter, false, 100));
        QSharedPointer<Spectrane::Spectrum> const before
            = m->spectrum(400, 700, 10, &Spectrane::Interpolation::linear);
        // From 400 to 700 in steps of 10 there are 300 / 10 + 1 = 31 values.
        QVERIFY(before && before->length() == 31);

        auto const series = QSharedPointer<Spectrane::Temporal>::create(
            0.01, QVector<double> { 0.2, 0.4, 0.6 }, 0.0, 1.0);
        // Replaces the last reading without calling invalidateTemporalCache(), so setReading() has
        // to drop the old results itself.
        m->setReading(m->count() - 1,
                      Meter::IReadingPtr(
                          new Colorimeter::TemporalReading(series, QDateTime::currentDateTime())));
        QSharedPointer<Spectrane::Temporal> const filtered = m->temporal(filter, false, 100);
        QVERIFY(filtered);
        QCOMPARE(filter->calls, 1);
        // 0.2 + 2 x (0.6 - 0.2): the new series, doubled over its minimum.
        QVERIFY(qFuzzyCompare(filtered->timeAmplitudes().at(2), 1.0));
        // A temporal reading has no spectrum, so a result here could only be the one kept from
        // before.
        QVERIFY(!m->spectrum(400, 700, 10, &Spectrane::Interpolation::linear));

        // From 380 to 780 in steps of 5 there are 400 / 5 + 1 = 81 values, the length of the
        // vector.
        m->setReading(m->count() - 1,
                      Meter::IReadingPtr(new Colorimeter::SpectralReading(
                          Spectrane::Spectrum(380, 780, 5, QVector<double>(81, 2.5)),
                          QDateTime::currentDateTime())));
        QVERIFY(!m->temporal(filter, false, 100));
        QSharedPointer<Spectrane::Spectrum> const after
            = m->spectrum(400, 700, 10, &Spectrane::Interpolation::linear);
        QVERIFY(after && after->length() == 31);
        // A flat spectrum of 2.5 stays 2.5 wherever it is interpolated, which tells it from the
        // reading used at the start.
        QCOMPARE(after->at(10), 2.5);
    }

    // The workspace invalidates on the pool while the views read.
    void invalidationFromThePool()
    {
        auto const series = QSharedPointer<Spectrane::Temporal>::create(
            0.01, QVector<double> { 0.2, 0.4, 0.6, 0.5 }, 0.0, 1.0);
        auto const m = temporalMeasurement(series);
        auto const filter = QSharedPointer<DoublingFilter>::create();
        std::atomic<bool> done(false);
        int const invalidations = 2000;
        // As the workspace does on a thread of the global pool.
        std::thread pool([&] {
            for (int i = 0; i < invalidations; ++i)
                m->invalidateTemporalCache(filter, false, 100);
            done = true;
        });
        int reads = 0;
        // Goes on until the other thread is done, and for 100 reads at least in case that thread
        // finishes before this loop gets going.
        while (!done || reads < 100) {
            QSharedPointer<Spectrane::Temporal> const series = m->temporal(filter, false, 100);
            // Null is accepted while the cache is being invalidated, but a series that does come
            // back has to be complete, with its four samples.
            if (series)
                QCOMPARE(series->timeAmplitudes().size(), 4);
            ++reads;
        }
        // The thread uses locals of this function by reference and has to end before they do.
        // After the last invalidation a series must be available again.
        pool.join();
        QVERIFY(m->temporal(filter, false, 100));
    }
};

VISTREL_TEST(tst_TemporalCache)
#include "tst_temporalcache.moc"
