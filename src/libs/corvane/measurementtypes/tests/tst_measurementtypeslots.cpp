#include <corvane/testing/corvanetesting.h>

#include <corvane/measurementtypes/measurementtype.h>

#include <colorimeter/readings.h>
#include <spectrane/colorimetry/tristimulus.h>

#include <testsupport/testregistry.h>

#include <QAtomicInt>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

#include <atomic>
#include <thread>

using namespace Application;
using namespace CorvaneTesting;

namespace {

QList<Meter::IReadingPtr> someReadings(int count)
{
    QList<Meter::IReadingPtr> readings;
    for (int i = 0; i < count; ++i)
        readings << Meter::IReadingPtr(new Colorimeter::TristimulusReading(
            Spectrane::Tristimulus::fromYxy(1.0 + i, 0.3127, 0.3290), Spectrane::CIE1931_2Degree,
            QDateTime::currentDateTime()));
    return readings;
}

} // namespace

// A capture thread fills the slots while the main thread's panels read,
// clear and resize them: every reader sees whole slots of the known
// readings, and no write lands outside the slots.
class tst_MeasurementTypeSlots : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { registerClasses(); }

    void captureThreadAndPanelsShareTheSlots_data()
    {
        QTest::addColumn<bool>("resize");
        QTest::newRow("reading and clearing") << false;
        QTest::newRow("changing the slot count") << true;
    }
    void captureThreadAndPanelsShareTheSlots()
    {
        QFETCH(bool, resize);
        ChoiceType type;
        type.setMeasurementCount(4);
        QCOMPARE(type.measurementCount(), 4);
        QList<Meter::IReadingPtr> const readings = someReadings(8);
        QSet<Meter::IReading *> known;
        for (Meter::IReadingPtr const &r : readings)
            known.insert(r.data());
        QSignalSpy changed(&type, &MeasurementType::readingChanged);

        int const rounds = 4000;
        QAtomicInt written;
        std::atomic<bool> done { false };
        // A standard thread: its join is seen by thread checkers, where a
        // QThread's end is hidden in Qt.
        std::atomic<bool> captureSawWhole { true };
        std::thread capture([&] {
            for (int i = 0; i < rounds; ++i) {
                if (type.setReading(i % 4, readings.at(i % readings.size())))
                    written.fetchAndAddRelaxed(1);
                // As a capture looks for the next empty slot: a copy of the
                // slots, read here while the panels change them.
                bool whole = true;
                {
                    QVector<Meter::IReadingPtr> const copy = type.readings();
                    for (Meter::IReadingPtr const &slot : copy)
                        whole = whole && (!slot || known.contains(slot.data()));
                }
                // The panels' turn comes between this copy's end and the
                // next store.
                std::this_thread::yield();
                if (!whole)
                    captureSawWhole.store(false);
            }
            done.store(true);
        });
        int seen = 0;
        bool whole = true;
        while (!done.load()) {
            QVector<Meter::IReadingPtr> const snapshot = type.readings();
            for (Meter::IReadingPtr const &slot : snapshot) {
                whole = whole && (!slot || known.contains(slot.data()));
                seen += slot ? 1 : 0;
            }
            whole = whole && (snapshot.size() == 1 || snapshot.size() == 4);
            Meter::IReadingPtr const one = type.reading(seen % 4);
            whole = whole && (!one || known.contains(one.data()));
            type.hasReadings();
            type.containsMeasurement();
            if (resize)
                type.setMeasurementCount(type.measurementCount() == 4 ? 1 : 4);
            else if (seen % 7 == 0)
                type.clearReadings();
        }
        capture.join();
        QVERIFY(whole);
        QVERIFY(captureSawWhole.load());
        QVERIFY(written.loadRelaxed() > 0);
        if (!resize)
            QCOMPARE(written.loadRelaxed(), rounds);
        // Every accepted write was announced, from the capture thread.
        QCOMPARE(changed.count(), written.loadRelaxed());

        // Afterwards the slots hold the last writes.
        type.setMeasurementCount(4);
        for (int slot = 0; slot < 4; ++slot)
            QVERIFY(type.setReading(slot, readings.at(slot)));
        QVERIFY(type.containsMeasurement());
        QCOMPARE(type.readings().toList(), readings.mid(0, 4));
    }
};

VISTREL_TEST(tst_MeasurementTypeSlots)
#include "tst_measurementtypeslots.moc"
