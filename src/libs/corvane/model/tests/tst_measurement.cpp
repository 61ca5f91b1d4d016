/*
 * Checks a measurement that holds meter readings in numbered slots and presents the last of them.
 * Spectra, colour rendering and RGB values are worked out from that presented reading, so filling,
 * emptying or resizing slots decides what they return. For storage, a writing context turns
 * objects into indexed records, a variant carries the records over, and a second context rebuilds
 * the objects. The classes are registered once, before any test reads something back.
 */
#include <corvane/testing/corvanetesting.h>

#include <corvane/model/measurement.h>
#include <corvane/model/serializationcontext.h>

#include <colorimeter/ireadings.h>
#include <colorimeter/readings.h>
#include <spectrane/colourspaces/colorprofile.h>
#include <spectrane/colourspaces/rgb.h>
#include <spectrane/indices/cri.h>
#include <spectrane/spectra/interpolation.h>
#include <spectrane/spectra/spectrum.h>

#include <testsupport/testregistry.h>

#include <QTest>

using namespace Application;
using namespace CorvaneTesting;

namespace {

// Counts the hook calls.
class Counting : public Measurement
{
public:
    void onReadingChanged() override { ++changes; }
    int changes = 0;
};

} // namespace

class tst_Measurement : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this slot once, ahead of all the others.
    void initTestCase() { registerClasses(); }

    void readingSlots()
    {
        Counting m;
        QCOMPARE(m.count(), 0);
        QVERIFY(m.readings().isEmpty());
        QVERIFY(m.isEmpty());
        QVERIFY(!m.isValid());
        QVERIFY(!m.reading());

        Meter::IReadingPtr const r = kv900Reading();
        // New slots start empty, so the list has two entries and both are null.
        m.setCount(2);
        QCOMPARE(m.readings().size(), 2);
        QVERIFY(!m.readings().at(0) && !m.readings().at(1));
        // With two slots the valid indices are 0 and 1. Writing to 2 or -1 is ignored and doesn't
        // reach the hook.
        m.setReading(2, r);
        m.setReading(-1, r);
        QCOMPARE(m.changes, 0);
        m.setReading(1, r);
        QCOMPARE(m.changes, 1);
        // Slot 1 is the last, so its reading is the one presented, and the measurement is valid
        // although slot 0 is still empty.
        QCOMPARE(m.reading().data(), r.data());
        QVERIFY(m.isValid());

        // One reading for two slots does not fit the count, and the hook stays silent. The list of
        // two that follows fits and calls the hook once for the whole list, not once per slot.
        m.setReadings({ r });
        QCOMPARE(m.changes, 1);
        m.setReadings({ r, Meter::IReadingPtr() });
        QCOMPARE(m.changes, 2);
        QVERIFY(!m.reading());
        QCOMPARE(m.reading(0).data(), r.data());

        // Neither a negative count nor the count already set touches the slots: slot 0 still holds
        // its reading when the measurement shrinks to one slot below and presents it.
        m.setCount(-1);
        m.setCount(2);
        QCOMPARE(m.count(), 2);
        m.setCount(1);
        QCOMPARE(m.readings().size(), 1);
        QCOMPARE(m.reading().data(), r.data());
    }

    void derivedValuesFollowThePresentedSlot()
    {
        Meter::IReadingPtr const spectral = kv900Reading(KV900Mode::Spectral, 3000);
        Meter::IReadingPtr const tristimulus = kv900Reading(KV900Mode::Tristimulus);
        Measurement m;
        m.setCount(2);
        m.setReading(0, spectral);
        // Slot 0 has a spectrum, but the last slot is empty, and there is no falling back to an
        // earlier one.
        QVERIFY(!m.spectrum());
        m.setReading(1, spectral);
        auto const source = dynamic_cast<Colorimeter::ISpectralReading *>(spectral.data());
        // The same object is handed out, not a copy of it.
        QCOMPARE(m.spectrum().data(), source->spectrum().data());
        QVERIFY(!m.temporal());

        // The first call for a range and step settles the values. Asking again with another
        // method, as below, returns this linear result.
        auto const resampled = m.spectrum(380, 780, 1, &Spectrane::Interpolation::linear);
        QVERIFY(resampled);
        QVERIFY(resampled->isSimilar(380, 780, 1));
        // From 380 to 780 in steps of 1 makes 400 / 1 + 1 = 401 values; in steps of 5 it is 400 /
        // 5 + 1 = 81.
        QCOMPARE(resampled->length(), 401);
        // The method is no part of the cache key.
        QCOMPARE(m.spectrum(380, 780, 1, &Spectrane::Interpolation::lagrange5).data(),
                 resampled.data());
        // The step is part of the key, so this is a second spectrum beside the first.
        auto const coarse = m.spectrum(380, 780, 5, &Spectrane::Interpolation::linear);
        QVERIFY(coarse && coarse.data() != resampled.data());
        QCOMPARE(coarse->length(), 81);
        // Index 20 in steps of 5 is 380 + 20 * 5 = 480. The value must be what the source spectrum
        // gives when interpolated directly.
        QCOMPARE(
            coarse->at(20),
            source->spectrum()->interpolate(380, 780, 5, &Spectrane::Interpolation::linear).at(20));

        // Putting a reading without a spectrum in the last slot also has to end the values derived
        // from the one before it.
        m.setReading(1, tristimulus);
        QVERIFY(!m.spectrum());
        QVERIFY(!m.spectrum(380, 780, 2, &Spectrane::Interpolation::linear));
        QVERIFY(!m.tristimulus(Spectrane::CIE1931_2Degree));

        // A spectrum short of its amplitudes (as a damaged file can hold)
        // is presented but not resampled.
        m.setReading(1,
                     Meter::IReadingPtr(new Colorimeter::SpectralReading(
                         Spectrane::Spectrum(380, 780, 1, QVector<double>(10, 1.0)),
                         QDateTime::currentDateTime())));
        // Ten amplitudes stand where 380 to 780 in steps of 1 calls for 401. Resampling 400 to 700
        // would reach past them, so it yields null even though the stated range covers it.
        QVERIFY(m.spectrum());
        QVERIFY(!m.spectrum(400, 700, 10, &Spectrane::Interpolation::linear));
    }

    void colourRenderingAndRgb()
    {
        Measurement m;
        m.setCount(1);
        // With one empty slot there is nothing to rate, and the result is empty instead of a
        // failure.
        QVERIFY(m.cri(QSharedPointer<Spectrane::Spectrum>(), 5000).isEmpty());
        m.setReading(0, kv900Reading(KV900Mode::Spectral, 4000));
        // A null reference spectrum is allowed: the result then keeps the colour temperature given
        // and its own reference stays empty.
        Spectrane::CRI const first = m.cri(QSharedPointer<Spectrane::Spectrum>(), 5000);
        QCOMPARE(first.referenceColorTemperature(), 5000.0);
        QVERIFY(first.reference().isEmpty());
        QCOMPARE(first.measurement(), *m.spectrum());
        QVERIFY(!first.isEmpty());
        // A blackbody at 4000 K renders its own colours nearly perfectly.
        QVERIFY2(first.at(0) > 95, qPrintable(QString::number(first.at(0))));
        QVERIFY(m.cri(QSharedPointer<Spectrane::Spectrum>(), 5000) == first);

        Spectrane::ColorProfile const profile(QStringLiteral("Test"), 0.64, 0.33, 0.30, 0.60, 0.15,
                                              0.06, 0.3127, 0.3290);
        Spectrane::RGB const rgb = m.rgb(profile);
        QCOMPARE(rgb.profile().name(), QStringLiteral("Test"));
        QCOMPARE(rgb.R(), 0.0);
        QCOMPARE(rgb.G(), 0.0);
        QCOMPARE(rgb.B(), 0.0);
    }

    // Slots {A, empty, A}: one record for A, read back as one shared reading.
    void sharedReadingsRoundTrip()
    {
        Meter::IReadingPtr const a = kv900Reading();
        Measurement m;
        m.setCount(3);
        m.setReadings({ a, Meter::IReadingPtr(), a });
        m.setName(QStringLiteral("Shared"));

        SerializationContext writer;
        // The measurement takes index 0 and its reading index 1. Three slots give only two
        // records, because A is written once.
        QCOMPARE(writer.serialize(&m), QVariant(0));
        QCOMPARE(writer.count(), 2);
        QCOMPARE(writer.record(1).type, QByteArray("Colorimeter::SpectralReading"));
        QVariantMap const data = writer.record(0).data;
        QCOMPARE(data.value(QStringLiteral("MeasurementCount")), QVariant(3));
        QVariantList const references = data.value(QStringLiteral("Readings")).toList();
        QCOMPARE(references.size(), 3);
        QCOMPARE(references.at(0), QVariant(1));
        // The empty slot is written as an invalid variant. Leaving it out would move the second A
        // from slot 2 to slot 1.
        QVERIFY(!references.at(1).isValid());
        QCOMPARE(references.at(2), QVariant(1));

        QVariant form;
        form << writer;
        // A separate reader knows only what the variant carries, so nothing can come back through
        // the writer's own pointers.
        SerializationContext reader;
        form >> reader;
        IMeasurementPtr const restored = reader.deserializeMeasurement(QVariant(0));
        auto *copy = qobject_cast<Measurement *>(restored.data());
        QVERIFY(copy);
        QCOMPARE(copy->name(), QStringLiteral("Shared"));
        QCOMPARE(copy->count(), 3);
        QVERIFY(copy->reading(0));
        QCOMPARE(copy->reading(0).data(), copy->reading(2).data());
        QVERIFY(!copy->reading(1));
        QCOMPARE(*copy->spectrum(), *m.spectrum());
    }

    // The slots beyond the first share their block with the values worked
    // out from the readings: a measurement holds what it was given in each
    // slot whether the derived values were made before its slots grew, after,
    // or between two resizes, and a measurement shrunk to one slot and grown
    // again starts the new slots empty.
    void slotsBeyondTheFirst_data()
    {
        // The counts are passed to setCount() one after the other, and the slots are filled again
        // after each.
        QTest::addColumn<QList<int>>("counts");
        QTest::addColumn<int>("derivedAfter");
        // derivedAfter: the derived values are made after that many of the
        // counts (-1: never).
        QTest::newRow("one slot, never derived") << QList<int> { 1 } << -1;
        QTest::newRow("three slots, never derived") << QList<int> { 3 } << -1;
        QTest::newRow("derived first, then three") << QList<int> { 3 } << 0;
        QTest::newRow("three, then derived") << QList<int> { 3 } << 1;
        QTest::newRow("one, derived, then four") << QList<int> { 1, 4 } << 1;
        // The shrink to one drops slots 1 to 3, and the growth to three must bring slots 1 and 2
        // back empty, not with their old readings.
        QTest::newRow("four, derived, one, three") << QList<int> { 4, 1, 3 } << 1;
        QTest::newRow("five, two, derived, six") << QList<int> { 5, 2, 6 } << 2;
        QTest::newRow("three, none, two") << QList<int> { 3, 0, 2 } << 0;
    }

    void slotsBeyondTheFirst()
    {
        QFETCH(QList<int>, counts);
        QFETCH(int, derivedAfter);
        Measurement m;
        // The results are thrown away; the calls are there to make the measurement set up its
        // derived values at this moment.
        auto derive = [&m] {
            m.rgb(Spectrane::ColorProfile());
            m.spectrum(380, 780, 5, &Spectrane::Interpolation::linear);
        };
        if (derivedAfter == 0)
            derive();
        QList<Meter::IReadingPtr> given;
        for (int step = 0; step < counts.size(); ++step) {
            int const count = counts.at(step);
            m.setCount(count);
            QCOMPARE(m.count(), count);
            QCOMPARE(m.readings().size(), count);
            // The slots kept from before hold their readings; the new ones
            // are empty.
            for (int slot = 0; slot < count; ++slot) {
                // Here given still has the readings of the step before. In the counts 4, 1, 3 it
                // holds one at the last step, so slot 0 must keep its reading and slots 1 and 2
                // must be null.
                Meter::IReadingPtr const expected
                    = slot < given.size() ? given.at(slot) : Meter::IReadingPtr();
                QCOMPARE(m.reading(slot).data(), expected.data());
            }
            // Cuts or pads the expected list the way setCount() treats the slots.
            given = given.mid(0, count);
            while (given.size() < count)
                given.append(Meter::IReadingPtr());
            for (int slot = 0; slot < count; ++slot) {
                // Each slot gets its own temperature, 2000 for slot 0 and 2300 for slot 3, so
                // readings that changed places would show in the spectra compared at the end.
                given[slot] = kv900Reading(KV900Mode::Spectral, 2000 + 100 * slot);
                m.setReading(slot, given.at(slot));
            }
            if (derivedAfter == step + 1)
                derive();
            QList<Meter::IReadingPtr> const held = m.readings();
            QCOMPARE(held.size(), count);
            for (int slot = 0; slot < count; ++slot)
                QCOMPARE(held.at(slot).data(), given.at(slot).data());
            // The count is tested first because last() may not be called on an empty list.
            QCOMPARE(m.reading().data(), count > 0 ? given.last().data() : nullptr);
            QCOMPARE(m.isEmpty(), count == 0);
        }
        // Written and read back, the slots come out as they were.
        SerializationContext writer;
        QMap<QString, QVariant> data;
        // The measurement's own values go into data, while the writer collects the readings they
        // refer to by index. Reading back therefore needs both data and a reader filled from that
        // writer.
        m.serialize(data, &writer);
        QVariant form;
        form << writer;
        SerializationContext reader;
        form >> reader;
        Measurement copy;
        copy.deserialize(data, &reader);
        QCOMPARE(copy.count(), counts.last());
        QCOMPARE(copy.readings().size(), counts.last());
        auto spectrumOf = [](Meter::IReadingPtr const &reading) {
            auto const *spectral = dynamic_cast<Colorimeter::ISpectralReading *>(reading.data());
            return spectral && spectral->spectrum() ? *spectral->spectrum() : Spectrane::Spectrum();
        };
        for (int slot = 0; slot < counts.last(); ++slot) {
            // Two empty spectra would compare equal, so the expected one has to hold something
            // first.
            QVERIFY(!spectrumOf(given.at(slot)).isEmpty());
            QCOMPARE(spectrumOf(copy.reading(slot)), spectrumOf(given.at(slot)));
        }
    }

    void readingsWithoutCount()
    {
        SerializationContext writer;
        Meter::IReadingPtr const a = kv900Reading();
        QVariant const index = writer.serialize(dynamic_cast<QObject *>(a.data()));
        QVariant form;
        form << writer;
        SerializationContext reader;
        form >> reader;
        Measurement m;
        // Four slots beforehand show that the count of 0 below comes from the read and not from a
        // new measurement.
        m.setCount(4);
        // The map has readings but no MeasurementCount. The count reads as 0 while both readings
        // are kept in the list, and with a count of 0 none is presented.
        m.deserialize({ { QStringLiteral("Readings"), QVariantList { index, index } } }, &reader);
        QCOMPARE(m.count(), 0);
        QCOMPARE(m.readings().size(), 2);
        QVERIFY(!m.reading());
        // Both entries name the same record, so they come back as one shared object.
        QCOMPARE(m.readings().at(0).data(), m.readings().at(1).data());
    }
};

VISTREL_TEST(tst_Measurement)
#include "tst_measurement.moc"
