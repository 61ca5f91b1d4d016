/*
 * Exercises the spectral, tristimulus and temporal readings: what they answer, how they copy, and
 * whether they survive being written and read. The helpers at the top make small known inputs and
 * send a reading through a QDataStream or a QVariant into a default-constructed one, so whatever
 * comes back must have been in the written form. Other tests call serialize() and deserialize()
 * directly on a map, which shows which keys are written and what a missing or wrongly typed key
 * does. The last ones cover the interface casts, including readingAs(), whose answers must stay
 * the same when asked again.
 */
#include <colorimeter/readingcast.h>
#include <colorimeter/readings.h>
#include <spectrane/colorimetry/tristimulus.h>
#include <spectrane/spectra/spectrum.h>
#include <spectrane/temporal/flicker.h>
#include <spectrane/temporal/temporal.h>
#include <testsupport/testregistry.h>

#include <QDataStream>
#include <QTest>

using namespace Colorimeter;

namespace {

// Fixed, in UTC and in whole seconds, so that comparing time stamps depends neither on the local
// time zone nor on when the test runs.
QDateTime const When(QDate(2026, 5, 4), QTime(10, 30, 15), Qt::UTC);

// Each call makes a new spectrum, so a test can change one in place without touching another. The
// 81 values match 380 to 780 in steps of 5: 400 / 5 + 1.
QSharedPointer<Spectrane::Spectrum> flatSpectrum(double level = 1.0)
{
    return QSharedPointer<Spectrane::Spectrum>::create(380.0, 780.0, 5.0,
                                                       QVector<double>(81, level));
}

QSharedPointer<Spectrane::Temporal> waveform()
{
    // The samples climb from 10 to 17 and start over, eight ramps in 64 values. The series must
    // vary, because a constant one would give the flicker test nothing to measure.
    QVector<double> samples;
    for (int i = 0; i < 64; ++i)
        samples << 10.0 + (i % 8);
    return QSharedPointer<Spectrane::Temporal>::create(0.001, samples, 0.0, 100.0, 1.0, 0);
}

// Writes with the reading's own stream operator. QVERIFY and QCOMPARE return from the function
// they stand in without a value, so these helpers hand back results and leave the checking to the
// tests.
template<typename Reading> QByteArray streamed(Reading const &reading)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << reading;
    return bytes;
}

// The stream status is not passed on; a caller can judge only the reading, which starts out
// default-constructed.
template<typename Reading> Reading fromStream(QByteArray const &bytes)
{
    QDataStream in(bytes);
    Reading reading;
    in >> reading;
    return reading;
}

// Uses the variant operators, which treat missing keys differently from deserialize(), as
// variantReaderKeepsTimeWhenMissing() shows.
template<typename Reading> Reading viaVariant(Reading const &reading)
{
    QVariant variant;
    variant << reading;
    Reading read;
    variant >> read;
    return read;
}

} // namespace

// A Q_OBJECT class defined in a source file needs its generated moc code included at the end of
// that same file. A slot whose name ends in _data supplies the rows for the slot of the same name
// without the ending.
class TestReadings : public QObject
{
    Q_OBJECT

private slots:
    void defaultSpectralReading()
    {
        SpectralReading reading;
        QVERIFY(reading.isEmpty());
        QCOMPARE(reading.type(), 101);
        QCOMPARE(reading.tristimulus(Spectrane::CIE1931_2Degree), Spectrane::Tristimulus());
        QVariantMap map;
        reading.serialize(map, nullptr);
        QVERIFY(map.contains(QStringLiteral("TimeStamp")));
        QCOMPARE(map.value(QStringLiteral("TimeStamp")).userType(), int(QMetaType::QDateTime));
        // The key is written even for a null time, and with the date kind, so its presence does
        // not mean that a time was set.
        QVERIFY(map.value(QStringLiteral("TimeStamp")).toDateTime().isNull());
        QVariant empty;
        empty << Spectrane::Spectrum();
        // A reading without a spectrum writes the same value as an empty Spectrum, not an absent
        // key.
        QCOMPARE(map.value(QStringLiteral("Spectrum")), empty);
    }

    void spectralTristimulusIsCachedAndCopied()
    {
        auto spectrum = flatSpectrum();
        // The reading keeps the pointer rather than a copy of the values, and the order of the
        // steps relies on that: one observer is asked before the spectrum is doubled, the other
        // only after.
        SpectralReading reading(spectrum, When);
        Spectrane::Tristimulus const first = reading.tristimulus(Spectrane::CIE1964_10Degree);
        QVERIFY(first.Y() > 0.0);
        QCOMPARE(first, spectrum->tristimulus(Spectrane::CIE1964_10Degree));
        // Changing the shared spectrum shows that later answers come from the cache.
        *spectrum *= 2.0;
        QCOMPARE(reading.tristimulus(Spectrane::CIE1964_10Degree), first);
        QSharedPointer<Meter::IReading> clone = reading.clone();
        auto const *copy = dynamic_cast<ITristimulusReading const *>(clone.data());
        QVERIFY(copy);
        // Working it out again from the doubled spectrum would give twice the value, so equality
        // here means the clone took over the cached result.
        QCOMPARE(copy->tristimulus(Spectrane::CIE1964_10Degree), first);
        // This observer was not asked before the doubling, so its answer comes from the spectrum
        // as it is now. The cache is filled per observer and does not notice changes to the
        // spectrum.
        QCOMPARE(reading.tristimulus(Spectrane::CIE1931_2Degree).Y(),
                 spectrum->tristimulus(Spectrane::CIE1931_2Degree).Y());
        // A null matching function gives a default value instead of being dereferenced.
        QCOMPARE(reading.tristimulus(QSharedPointer<Spectrane::ColorMatchingFunction>()),
                 Spectrane::Tristimulus());
    }

    // An observer the cache's byte cannot hold is worked out each time and
    // never stands for another.
    void tristimulusCacheKeepsItsObserver()
    {
        auto const spectrum = flatSpectrum();
        SpectralReading reading(spectrum, When);
        // A byte ends at 255, so 256 cut down to eight bits would become 0 and could pass for
        // another observer. It is asked first, to show that its answer is not handed out for the
        // next one.
        auto const outside = static_cast<Spectrane::ColorMatchingFunctionType>(256);
        QCOMPARE(reading.tristimulus(outside), spectrum->tristimulus(outside));
        QCOMPARE(reading.tristimulus(Spectrane::CIE1931_2Degree),
                 spectrum->tristimulus(Spectrane::CIE1931_2Degree));
        // Rules out that the comparison above matched two default values.
        QVERIFY(reading.tristimulus(Spectrane::CIE1931_2Degree).Y() > 0.0);
    }

    // A reading names its meter as it was given, whatever bytes the serial
    // number and the model hold, and keeps it through a copy and its
    // written form; a written form that names only one part leaves the
    // other as it was.
    void meterIdentityAsGiven_data()
    {
        QTest::addColumn<QByteArray>("serialNumber");
        QTest::addColumn<QByteArray>("model");
        QTest::newRow("no meter") << QByteArray() << QByteArray();
        QTest::newRow("both") << QByteArray("KV0012345") << QByteArray("KV-900");
        QTest::newRow("serial number only") << QByteArray("0042") << QByteArray();
        QTest::newRow("model only") << QByteArray() << QByteArray("KV-510");
        // The lengths are given because both arrays start with a zero byte, where construction
        // from a plain literal would stop and leave them empty.
        QTest::newRow("bytes of every kind")
            << QByteArray("\x00\x01\xff\x04", 4) << QByteArray("\x00\x00", 2);
        // A length of 300 does not fit in one byte, so this row would expose a length stored that
        // way.
        QTest::newRow("long serial number") << QByteArray(300, 'S') << QByteArray("M");
    }

    void meterIdentityAsGiven()
    {
        QFETCH(QByteArray, serialNumber);
        QFETCH(QByteArray, model);
        SpectralReading reading(flatSpectrum(), When);
        // An identity is set first so that the rows with empty parts show the second call clearing
        // the old values, not merely leaving a fresh reading empty.
        reading.setMeterIdentity(QByteArray("other"), QByteArray("meter"));
        reading.setMeterIdentity(serialNumber, model);
        QCOMPARE(reading.serialNumber(), serialNumber);
        QCOMPARE(reading.model(), model);
        auto const clone = reading.clone().dynamicCast<Meter::IMeterReading>();
        QVERIFY(clone);
        QCOMPARE(clone->serialNumber(), serialNumber);
        QCOMPARE(clone->model(), model);

        // A call gives the arrays the reading holds, made for no call (the
        // meters list and the data columns ask on every paint), and the
        // next reading of the same meter, its copy among them, holds the
        // same arrays.
        SpectralReading next(flatSpectrum(), When);
        next.setMeterIdentity(serialNumber, model);
        // Compares the addresses of the data, since equal contents in separate buffers would not
        // prove sharing.
        auto const sameBytes = [](QByteArray const &one, QByteArray const &other) {
            return static_cast<void const *>(one.constData())
                == static_cast<void const *>(other.constData());
        };
        QVERIFY(sameBytes(reading.serialNumber(), reading.serialNumber()));
        QVERIFY(sameBytes(reading.model(), reading.model()));
        QVERIFY(sameBytes(next.serialNumber(), reading.serialNumber()));
        QVERIFY(sameBytes(next.model(), reading.model()));
        QVERIFY(sameBytes(clone->serialNumber(), reading.serialNumber()));
        QVERIFY(sameBytes(clone->model(), reading.model()));

        QVariantMap map;
        reading.serialize(map, nullptr);
        // An empty part is left out of the map altogether. The reading filled from it below starts
        // without an identity, so the missing key still gives an empty part.
        QCOMPARE(map.contains(QStringLiteral("SerialNumber")), !serialNumber.isEmpty());
        QCOMPARE(map.contains(QStringLiteral("Model")), !model.isEmpty());
        SpectralReading read;
        read.deserialize(map, nullptr);
        QCOMPARE(read.serialNumber(), serialNumber);
        QCOMPARE(read.model(), model);

        SpectralReading partly;
        partly.setMeterIdentity(QByteArray("kept"), QByteArray("kept model"));
        // A missing key and an empty value differ: without a SerialNumber key the old number
        // stays, while in rows with an empty model the Model key is present and replaces "kept
        // model" with nothing.
        partly.deserialize({ { QStringLiteral("Model"), model } }, nullptr);
        QCOMPARE(partly.serialNumber(), QByteArray("kept"));
        QCOMPARE(partly.model(), model);
        partly.deserialize({ { QStringLiteral("SerialNumber"), serialNumber } }, nullptr);
        QCOMPARE(partly.serialNumber(), serialNumber);
        QCOMPARE(partly.model(), model);
    }

    void tristimulusReadingValues()
    {
        // A plain number is taken as Y for the named observer. Asking for another observer gives a
        // default value, not a conversion.
        TristimulusReading reading(25.0, Spectrane::CIE1931_2Degree, When);
        QCOMPARE(reading.tristimulus(Spectrane::CIE1931_2Degree),
                 Spectrane::Tristimulus::fromY(25.0));
        QCOMPARE(reading.tristimulus(Spectrane::CIE1964_10Degree), Spectrane::Tristimulus());
        QVERIFY(!reading.isEmpty());
        QVERIFY(TristimulusReading().isEmpty());
        // A named observer and a time do not fill a reading as long as its tristimulus value is
        // the default one.
        QVERIFY(TristimulusReading(Spectrane::Tristimulus(), Spectrane::CIE1931_2Degree, When)
                    .isEmpty());

        // Without a built-in observer there is no key to store the value under, so 1, 2, 3 is
        // dropped and just the time is written.
        TristimulusReading unnamed(Spectrane::Tristimulus(1, 2, 3), Spectrane::NoBuiltInObserver,
                                   When);
        QVariantMap map;
        unnamed.serialize(map, nullptr);
        QCOMPARE(map.keys(), QStringList { QStringLiteral("TimeStamp") });
    }

    // The two ways of reading an empty map differ. The variant operator leaves the present time
    // stamp alone, while deserialize() resets it to null. The tristimulus value also survives the
    // variant operator, but a spectrum does not.
    void variantReaderKeepsTimeWhenMissing()
    {
        TristimulusReading reading(5.0, Spectrane::CIE1931_2Degree, When);
        QVariantMap const withoutTime;
        QVariant(withoutTime) >> reading;
        QCOMPARE(reading.timeStamp(), When);
        QCOMPARE(reading.tristimulus(Spectrane::CIE1931_2Degree).Y(), 5.0);
        reading.deserialize(withoutTime, nullptr);
        QVERIFY(reading.timeStamp().isNull());

        SpectralReading spectral(flatSpectrum(), When);
        QVariant(withoutTime) >> spectral;
        QCOMPARE(spectral.timeStamp(), When);
        QVERIFY(spectral.isEmpty());
    }

    void roundTrips()
    {
        TristimulusReading const tristimulus(Spectrane::Tristimulus(0.25, 0.5, 1.0, 2.0),
                                             Spectrane::CIE1931_2Degree, When);
        // The constructors used here take one observer each, so the values for the other two are
        // added to the written map and read back in. The names of the inserted keys must therefore
        // match those that deserialize() looks for.
        TristimulusReading const allThree = [&] {
            TristimulusReading r(tristimulus);
            QVariantMap map;
            r.serialize(map, nullptr);
            QVariant ten;
            ten << Spectrane::Tristimulus(3.0, 4.0, 5.0);
            map.insert(QStringLiteral("Tristimulus_10Degree"), ten);
            QVariant jv;
            jv << Spectrane::Tristimulus(6.0, 7.0, 8.0);
            map.insert(QStringLiteral("Tristimulus_JV2Degree"), jv);
            r.deserialize(map, nullptr);
            return r;
        }();
        for (TristimulusReading const *reading : { &tristimulus, &allThree }) {
            // Both written forms are read before the loop body runs, and each result is held to
            // the same checks.
            for (TristimulusReading const &read :
                 { viaVariant(*reading), fromStream<TristimulusReading>(streamed(*reading)) }) {
                QCOMPARE(read.timeStamp(), reading->timeStamp());
                // For the reading with one observer this also checks that the other two stay at
                // their default and do not pick up its value.
                for (auto type : { Spectrane::CIE1931_2Degree, Spectrane::CIE1964_10Degree,
                                   Spectrane::CIE1931_2DegreeJuddVos })
                    QCOMPARE(read.tristimulus(type), reading->tristimulus(type));
            }
        }
        // The loop compares a copy with its source, so it would pass if both had lost the added
        // value. This compares with the number put in.
        QCOMPARE(allThree.tristimulus(Spectrane::CIE1964_10Degree),
                 Spectrane::Tristimulus(3.0, 4.0, 5.0));

        SpectralReading const spectral(flatSpectrum(0.75), When);
        for (SpectralReading const &read :
             { viaVariant(spectral), fromStream<SpectralReading>(streamed(spectral)) }) {
            QCOMPARE(read.timeStamp(), When);
            QCOMPARE(*read.spectrum(), *spectral.spectrum());
        }

        TemporalReading const temporal(waveform(), When);
        for (TemporalReading const &read :
             { viaVariant(temporal), fromStream<TemporalReading>(streamed(temporal)) }) {
            QCOMPARE(read.timeStamp(), When);
            QVERIFY(read.temporal());
            QCOMPARE(*read.temporal(), *temporal.temporal());
            // The limit, the factor and the type are looked at one by one, so that the test does
            // not rest on what the equality of two series covers.
            QCOMPARE(read.temporal()->maximumAmplitudeLimit(), 100.0);
            QCOMPARE(read.temporal()->calibrationFactor(), 1.0);
            QCOMPARE(read.temporal()->photometricType(), 0);
            QVERIFY(!read.isEmpty());
            // A plain series must not come back as the derived flicker class, the counterpart of
            // the check on the flicker series below.
            QVERIFY(!dynamic_cast<Spectrane::Flicker const *>(read.temporal().data()));
        }

        // A flicker series comes back as one, with its search band and the
        // same analysis.
        auto const flicker = QSharedPointer<Spectrane::Flicker>::create(*waveform(), 200.0);
        // If this were zero, the comparison of the analysis after reading could pass on two empty
        // results.
        QVERIFY(flicker->percentFlicker() > 0.0);
        TemporalReading const flickering(flicker, When);
        for (TemporalReading const &read :
             { viaVariant(flickering), fromStream<TemporalReading>(streamed(flickering)) }) {
            auto const *back = dynamic_cast<Spectrane::Flicker const *>(read.temporal().data());
            QVERIFY(back);
            QCOMPARE(*read.temporal(), *flicker);
            QCOMPARE(back->maximumflickerSearchFrequency(), 200.0);
            QCOMPARE(back->percentFlicker(), flicker->percentFlicker());
            QCOMPARE(back->flickerFrequency(), flicker->flickerFrequency());
        }
    }

    // Each reading is filled beforehand, so null and empty results show that a key of the wrong
    // kind resets the old value instead of being skipped.
    void wronglyTypedKeysGiveDefaults()
    {
        QVariantMap const map { { QStringLiteral("TimeStamp"), QStringLiteral("yesterday") },
                                { QStringLiteral("Spectrum"), 12 },
                                { QStringLiteral("Temporal"), QStringLiteral("wave") },
                                { QStringLiteral("Tristimulus_2Degree"),
                                  QStringLiteral("bright") } };
        SpectralReading spectral(flatSpectrum(), When);
        spectral.deserialize(map, nullptr);
        QVERIFY(spectral.timeStamp().isNull());
        QVERIFY(spectral.isEmpty());

        TristimulusReading tristimulus(5.0, Spectrane::CIE1931_2Degree, When);
        tristimulus.deserialize(map, nullptr);
        QVERIFY(tristimulus.timeStamp().isNull());
        QCOMPARE(tristimulus.tristimulus(Spectrane::CIE1931_2Degree), Spectrane::Tristimulus());

        TemporalReading temporal(waveform(), When);
        temporal.deserialize(map, nullptr);
        QVERIFY(temporal.timeStamp().isNull());
        QVERIFY(temporal.isEmpty());

        // The length is needed because the first byte is zero, which would otherwise end the array
        // at once. Reading such bytes must return normally and leave an empty reading.
        QByteArray garbage("\x00\x00\x00\x08\x00\xff\xff\xff", 8);
        SpectralReading fromGarbage = fromStream<SpectralReading>(garbage);
        QVERIFY(fromGarbage.isEmpty());
    }

    // Copy constructor and clone() both pass on the pointer, so the addresses are compared and not
    // the samples. A change to the series through one reading is thus seen by the others.
    void copiesShareTheSeries()
    {
        auto series = waveform();
        TemporalReading reading(series, When);
        TemporalReading copy(reading);
        QCOMPARE(copy.temporal().data(), series.data());
        QSharedPointer<Meter::IReading> clone = reading.clone();
        auto const *temporal = dynamic_cast<ITemporalReading const *>(clone.data());
        QVERIFY(temporal);
        QCOMPARE(temporal->temporal().data(), series.data());
        QCOMPARE(clone->type(), 102);
        QCOMPARE(clone->timeStamp(), When);
        QVERIFY(TemporalReading().isEmpty());
    }

    void interfaceCasts()
    {
        SpectralReading spectral(flatSpectrum(), When);
        // Going through QObject makes the cast depend on the interfaces declared to the
        // meta-object system. Inheriting an interface without declaring it would give null here.
        QObject *object = &spectral;
        QVERIFY(qobject_cast<ITristimulusReading *>(object));
        QVERIFY(qobject_cast<ISpectralReading *>(object));
        QVERIFY(qobject_cast<Meter::IReading *>(object));
        QVERIFY(!qobject_cast<ITemporalReading *>(object));
        QCOMPARE(spectral.type(), 101);

        TemporalReading temporal;
        QVERIFY(qobject_cast<ITemporalReading *>(&temporal));
        QVERIFY(!qobject_cast<ITristimulusReading *>(&temporal));
        Meter::Reading plain;
        // The base class answers 0, while the spectral and temporal readings answer 101 and 102.
        QCOMPARE(plain.type(), 0);
        QVERIFY(plain.clone()->isEmpty());
    }

    // The cast the data fields and views ask of every measurement's
    // reading: a class refused an interface once is refused it again, and
    // that says nothing of another class, nor of another interface of the
    // same class.
    void readingAsRemembersRefusalsPerClassAndInterface()
    {
        SpectralReading const spectral(flatSpectrum(), When);
        TemporalReading const temporal(waveform(), When);
        TristimulusReading const tristimulus(Spectrane::Tristimulus(20.0, 21.0, 22.0),
                                             Spectrane::CIE1931_2Degree, When);
        // The typed null pointer lets the template work out its argument; the expected answer is
        // null.
        Meter::IReading const *const none = nullptr;
        // The second round puts the same questions once refusals may have been remembered, and the
        // answers must not change.
        for (int round = 0; round < 2; ++round) {
            // Asked in this order, a refusal kept for the wrong class or
            // interface shows at the next question.
            QVERIFY(!readingAs<ITemporalReading>(&spectral));
            // The static cast gives the address of the interface part inside the object, which can
            // differ from the object's own address, so equality shows that the right part was
            // returned.
            QCOMPARE(readingAs<ITemporalReading>(&temporal),
                     static_cast<ITemporalReading const *>(&temporal));
            QCOMPARE(readingAs<ISpectralReading>(&spectral),
                     static_cast<ISpectralReading const *>(&spectral));
            QCOMPARE(readingAs<ITristimulusReading>(&spectral),
                     static_cast<ITristimulusReading const *>(&spectral));
            QVERIFY(!readingAs<ISpectralReading>(&tristimulus));
            QCOMPARE(readingAs<ITristimulusReading>(&tristimulus),
                     static_cast<ITristimulusReading const *>(&tristimulus));
            QVERIFY(!readingAs<ITristimulusReading>(&temporal));
            QVERIFY(!readingAs<ITemporalReading>(&tristimulus));
            QVERIFY(!readingAs<ITemporalReading>(none));
        }
    }
};

VISTREL_TEST(TestReadings)
#include "tst_readings.moc"
