/*
 * Checks what becomes of measurements and measurement types that are saved and read back. kind()
 * builds a sample measurement by name, results() turns a measurement into a list of numbers, and
 * restore() rebuilds one from bytes, so an original and its copy can be compared number by number.
 * For damaged input, damaged() changes the first saved record before bytesOf() writes the graph
 * out. The last test does the same round trip for types through saveState() and restoreState().
 */
#include "mensurixtesting.h"

#include <mensurix/absorptancemeasurement.h>
#include <mensurix/colorgamutmeasurement.h>
#include <mensurix/colorvolumemeasurement.h>
#include <mensurix/contrastmeasurement.h>
#include <mensurix/diffusedtransmittancemeasurement.h>
#include <mensurix/gammameasurement.h>
#include <mensurix/labmeasurement.h>
#include <mensurix/luvmeasurement.h>
#include <mensurix/opticaldensitymeasurement.h>
#include <mensurix/reflectancemeasurement.h>
#include <mensurix/standardmeasurement.h>
#include <mensurix/transmittancemeasurement.h>

#include <corvane/model/serializationcontext.h>

#include <colorimeter/readings.h>
#include <spectrane/temporal/flicker.h>

#include <testsupport/testregistry.h>

#include <QDataStream>
#include <QTest>

#include <cmath>
#include <functional>

using namespace Measurements;
using namespace MensurixTesting;
using Application::IMeasurementPtr;

namespace {

using RestoreReadings = QList<Meter::IReadingPtr>;

// A grey ramp with a gamma of 2.2 from black to white. It needs n of at least 2, because the steps
// divide by n - 1.
RestoreReadings grey(int n)
{
    RestoreReadings readings;
    for (int i = 0; i < n; ++i) {
        // The division inside the cast is between integers, so drive levels are whole steps: for n
        // = 9 they run 0, 31, 63, 95 and so on up to 255.
        double const drive = std::pow(double(i * 255 / (n - 1)) / 255.0, 2.2);
        // The small constants give black a luminance of its own: Y runs from 0.3 to 100.3.
        readings << tristimulus(0.2 + 95 * drive, 0.3 + 100 * drive, 0.4 + 108 * drive);
    }
    return readings;
}

// One measurement of every kind, with readings.
IMeasurementPtr kind(QString const &name)
{
    // The names are those of the test tables. An unknown name falls through to a null pointer,
    // which the tests use unchecked, so a new row needs a branch here.
    if (name == "standard")
        return IMeasurementPtr(new StandardMeasurement(spectral(0.7)));
    if (name == "transmittance")
        return IMeasurementPtr(new TransmittanceMeasurement(spectral(1.0), spectral(0.5)));
    if (name == "diffused transmittance")
        return IMeasurementPtr(new DiffusedTransmittanceMeasurement(spectral(1.0), spectral(0.25)));
    if (name == "reflectance")
        return IMeasurementPtr(
            new ReflectanceMeasurement(spectral(1.0), spectral(0.4), spectral(0.9)));
    if (name == "absorptance")
        return IMeasurementPtr(
            new AbsorptanceMeasurement(tristimulus(1, 10, 1), tristimulus(1, 4, 1)));
    if (name == "optical density")
        return IMeasurementPtr(
            new OpticalDensityMeasurement(tristimulus(1, 10, 1), tristimulus(1, 1, 1)));
    if (name == "contrast")
        return IMeasurementPtr(new ContrastMeasurement(luminanceOnly(1.0), luminanceOnly(100.0)));
    if (name == "lab")
        return IMeasurementPtr(new LabMeasurement(spectral(2.0), spectral(1.0), spectral(1.0)));
    if (name == "luv")
        return IMeasurementPtr(
            new LuvMeasurement(tristimulus(95.047, 100, 108.883), tristimulus(41.2, 21.3, 1.9)));
    if (name == "gamma")
        return IMeasurementPtr(new GammaMeasurement(grey(9)));
    if (name == "gamut")
        return IMeasurementPtr(new ColorGamutMeasurement(
            { tristimulus(41, 21, 2), tristimulus(36, 72, 12), tristimulus(18, 7, 95) }));
    if (name == "volume") {
        RestoreReadings patches;
        for (int i = 0; i < 8; ++i)
            patches << tristimulus(i + 1, i + 2, i + 3);
        return IMeasurementPtr(new ColorVolumeMeasurement(patches));
    }
    return IMeasurementPtr();
}

// What a kind computes, as numbers to compare.
QList<double> results(IMeasurementPtr const &m)
{
    auto const cie = Spectrane::CIE1931_2Degree;
    QList<double> r;
    auto *plain = qobject_cast<Application::Measurement *>(m.data());
    // These four values come first for every kind. damagedCounts() relies on it when it skips them
    // with mid(4), so a further general value must be counted there too.
    r << plain->count() << plain->readings().size() << int(plain->type()) << plain->isValid();
    // The casts are tried one after another without else, so each class that matches adds its own
    // numbers. The last value here is 1 when the reading is a computed one and not the sample
    // itself.
    if (auto *t = qobject_cast<TransmittanceMeasurement *>(m.data()))
        r << t->radiometricTransmittance() << t->photometricTransmittance(cie)
          << (t->reading() != t->sample());
    if (auto *t = qobject_cast<DiffusedTransmittanceMeasurement *>(m.data()))
        r << t->radiometricTransmittance() << bool(t->reading());
    if (auto *t = qobject_cast<ReflectanceMeasurement *>(m.data()))
        r << t->hasReference() << bool(t->reading());
    if (auto *t = qobject_cast<AbsorptanceMeasurement *>(m.data()))
        r << t->photometricAbsorptance(cie);
    if (auto *t = qobject_cast<OpticalDensityMeasurement *>(m.data()))
        r << t->photometricOpticalDensity(cie);
    if (auto *t = qobject_cast<ContrastMeasurement *>(m.data()))
        r << t->contrastRatio(cie) << t->rasterModulation(cie) << t->depthOfModulation(cie);
    // Two observers are compared because kind() gives this measurement three spectral readings,
    // which yield more than the CIE 1931 result.
    if (auto *t = qobject_cast<LabMeasurement *>(m.data()))
        for (int observer : { 0, 1 }) {
            Spectrane::Lab const lab = t->Lab(Spectrane::ColorMatchingFunctionType(observer));
            r << lab.L() << lab.a() << lab.b() << lab.Cab() << lab.Hab();
        }
    if (auto *t = qobject_cast<LuvMeasurement *>(m.data()))
        r << t->Luv(cie).L() << t->Luv(cie).u() << t->Luv(cie).v();
    // Standard, gamut and volume measurements match none of these casts, so for them the list ends
    // after the four general values.
    if (auto *t = qobject_cast<GammaMeasurement *>(m.data()))
        r << t->gammaX(cie) << t->gammaY(cie) << t->gammaZ(cie);
    return r;
}

QByteArray bytesOf(Application::SerializationContext &context)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    // The version fixes how the stream encodes its values; whoever reads the bytes has to use the
    // same one.
    stream.setVersion(QDataStream::Qt_4_8);
    stream << context;
    return bytes;
}

// Null when the bytes cannot be read as an object graph. Otherwise the object of record 0 is
// returned, the measurement that was saved first.
IMeasurementPtr restore(QByteArray const &bytes)
{
    Application::SerializationContext context;
    if (!Application::readObjectGraph(bytes, context))
        return IMeasurementPtr();
    return context.deserializeMeasurement(QVariant(0));
}

// The saved graph of a measurement with its record 0 changed by `change`.
QByteArray damaged(IMeasurementPtr const &m, std::function<void(QMap<QString, QVariant> &)> change)
{
    Application::SerializationContext writing;
    writing.serialize(m.data());
    Application::SerializationContext changed;
    // A list of its own, so the change does not touch the context that wrote it. The measurement
    // is the first object serialized and therefore record 0.
    QList<Application::SerializationInfo> records = writing.records();
    change(records[0].data);
    // The records keep their order, so the measurement is still record 0 when restore() asks for
    // it.
    for (Application::SerializationInfo const &record : records)
        changed.appendRecord(record);
    return bytesOf(changed);
}

} // namespace

// Saved measurements of every kind are recreated after registerClasses();
// damaged ones come back empty or invalid.
class TestRestore : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { registerAll(); }

    void everyKind_data()
    {
        QTest::addColumn<QString>("name");
        for (char const *name :
             { "standard", "transmittance", "diffused transmittance", "reflectance", "absorptance",
               "optical density", "contrast", "lab", "luv", "gamma", "gamut", "volume" })
            QTest::newRow(name) << QString(name);
    }

    void everyKind()
    {
        QFETCH(QString, name);
        IMeasurementPtr const original = kind(name);
        // The name is not among the numbers of results(), so it is set here and compared
        // separately.
        original->setName("M7");
        IMeasurementPtr const copy = restore(Application::saveObjectGraph(original.data()));
        QVERIFY(copy);
        // Comparing class names catches a copy that was recreated as some other kind.
        QCOMPARE(QByteArray(copy->metaObject()->className()),
                 QByteArray(original->metaObject()->className()));
        QCOMPARE(copy->name(), QString("M7"));
        QList<double> const expected = results(original);
        QList<double> const given = results(copy);
        // Checked before the loop, which reads both lists with the same index.
        QCOMPARE(given.size(), expected.size());
        // Equality is tried first for the sake of infinite values: infinity minus infinity is NaN,
        // which is never below the tolerance.
        for (int i = 0; i < expected.size(); ++i)
            QVERIFY2(
                given.at(i) == expected.at(i) || std::abs(given.at(i) - expected.at(i)) < 1e-9,
                qPrintable(QString("%1: %2 != %3").arg(i).arg(given.at(i)).arg(expected.at(i))));
        auto *plain = qobject_cast<Application::Measurement *>(copy.data());
        // Compares which slots are filled, so a reading that came back in the wrong place, next to
        // an empty slot, is noticed.
        for (int slot = 0; slot < plain->count(); ++slot)
            QCOMPARE(
                bool(plain->reading(slot)),
                bool(qobject_cast<Application::Measurement *>(original.data())->reading(slot)));
    }

    // The computed reading of a restored transmittance keeps the sample's time.
    void restoredTransmittanceKeepsTheSampleTime()
    {
        // A fixed moment in the past cannot be mistaken for the time at which the copy is
        // restored.
        QDateTime const taken(QDate(2019, 9, 8), QTime(7, 6, 5));
        TransmittanceMeasurement original(spectral(1.0), spectral(0.5, taken));
        IMeasurementPtr const copy = restore(Application::saveObjectGraph(&original));
        auto *t = qobject_cast<TransmittanceMeasurement *>(copy.data());
        QVERIFY(t);
        // Makes sure the reading is the computed one; the sample itself would carry this time
        // anyway.
        QVERIFY(t->reading() != t->sample());
        QCOMPARE(t->reading()->timeStamp(), taken);
    }

    // A saved count that disagrees with the saved readings, or that the kind
    // cannot have, leaves the measurement empty with its own slot count; a
    // saved type id is the kind's own.
    void damagedCounts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("savedCount");
        // The number of slots the kind has when empty, whatever count was saved.
        QTest::addColumn<int>("restoredCount");
        QTest::newRow("standard counting 3") << "standard" << 3 << 1;
        QTest::newRow("standard counting 0") << "standard" << 0 << 1;
        QTest::newRow("transmittance counting 1") << "transmittance" << 1 << 2;
        // Three readings are saved with this measurement, so a count of 2 contradicts them.
        QTest::newRow("reflectance counting 2, three readings") << "reflectance" << 2 << 3;
        QTest::newRow("reflectance counting 9") << "reflectance" << 9 << 3;
        QTest::newRow("contrast counting -4") << "contrast" << -4 << 2;
        QTest::newRow("lab counting 2") << "lab" << 2 << 3;
        // The gamma and gamut kinds come back without a single slot, unlike those with a fixed
        // number.
        QTest::newRow("gamma counting 100") << "gamma" << 100 << 0;
        QTest::newRow("gamut counting 2") << "gamut" << 2 << 0;
        // kind() passes two readings, yet this measurement has four slots, so a count of 2 is
        // refused even though it matches the number of readings given.
        QTest::newRow("diffused counting 2") << "diffused transmittance" << 2 << 4;
    }

    void damagedCounts()
    {
        QFETCH(QString, name);
        QFETCH(int, savedCount);
        QFETCH(int, restoredCount);
        IMeasurementPtr const original = kind(name);
        // Taken from the undamaged measurement; the restored one has to report this id and not the
        // 55 written below.
        int const id = int(original->type());
        QByteArray const bytes = damaged(original, [savedCount](QMap<QString, QVariant> &data) {
            // insert() replaces the value under an existing key. The key must be spelled as the
            // measurement writes it, or the saved count would stay intact.
            data.insert(QStringLiteral("MeasurementCount"), savedCount);
            data.insert(QStringLiteral("MeasurementTypeId"), 55);
        });
        IMeasurementPtr const copy = restore(bytes);
        QVERIFY(copy);
        auto *plain = qobject_cast<Application::Measurement *>(copy.data());
        QCOMPARE(plain->count(), restoredCount);
        QCOMPARE(plain->readings().size(), restoredCount);
        QVERIFY(plain->isEmpty());
        QVERIFY(!plain->isValid());
        QCOMPARE(int(copy->type()), id);
        QVERIFY(!plain->reading());
        // Runs one step past either end, so with one slot it asks for -1, 0 and 1. An index out of
        // range has to give a null reading as well.
        for (int slot = -1; slot <= restoredCount; ++slot)
            QVERIFY(!plain->reading(slot));
        // An empty measurement computes nothing.
        for (double r : results(copy).mid(4))
            QCOMPARE(r, 0.0);
    }

    // Readings of the wrong kind: a Lab measurement of temporal readings is
    // invalid and computes nothing; a ratio of them gives 0.
    void wrongReadings()
    {
        auto const series = QSharedPointer<Spectrane::Temporal>(
            new Spectrane::Flicker(Spectrane::Flicker::simulate(1)));
        // All three slots are filled, so what makes the measurement invalid is the sort of reading
        // and not a gap.
        LabMeasurement lab(temporal(series), temporal(series), temporal(series));
        IMeasurementPtr const copy = restore(Application::saveObjectGraph(&lab));
        auto *restored = qobject_cast<LabMeasurement *>(copy.data());
        QVERIFY(restored);
        QCOMPARE(restored->count(), 3);
        QVERIFY(!restored->isValid());
        QVERIFY(restored->Lab(Spectrane::CIE1931_2Degree).isEmpty());
        TransmittanceMeasurement ratio(temporal(series), temporal(series));
        IMeasurementPtr const other = restore(Application::saveObjectGraph(&ratio));
        auto *t = qobject_cast<TransmittanceMeasurement *>(other.data());
        QCOMPARE(t->photometricTransmittance(Spectrane::CIE1931_2Degree), 0.0);
        QCOMPARE(t->radiometricTransmittance(), 0.0);
        // Without a ratio to compute, reading() returns the sample itself, where two spectral
        // readings give a separate computed one.
        QCOMPARE(t->reading(), t->sample());
    }

    // A saved type comes back with its slots and mode.
    void types()
    {
        LabMeasurementType lab;
        // Comes before the source is set, since the source slot is in use only with illumination
        // on. The copy starts with it off, so the mode must come from the saved state.
        lab.setIlluminated(true);
        lab.setSource(spectral(1.0));
        LabMeasurementType labCopy;
        QVERIFY(labCopy.restoreState(lab.saveState()));
        QVERIFY(labCopy.isIlluminated());
        QVERIFY(labCopy.hasReading(0));

        GammaMeasurementType gamma;
        // Slot 4 is the last of five, so the count has to be set before a reading can go there.
        gamma.setMeasurementCount(5);
        gamma.setReading(4, tristimulus(1, 1, 1));
        GammaMeasurementType gammaCopy;
        QVERIFY(gammaCopy.restoreState(gamma.saveState()));
        QCOMPARE(gammaCopy.measurementCount(), 5);
        QVERIFY(gammaCopy.hasReading(4));
        // Restored readings are not of the current pass.
        QVERIFY(!gammaCopy.isFresh(4));

        // The Luv type keeps no mode: its slots follow its own.
        LuvMeasurementType luv;
        // Gives the saved type three slots, while the copy, left in its default mode, has two and
        // must not take over the third.
        luv.setUseSpectral(true);
        luv.setReference(tristimulus(95, 100, 108));
        LuvMeasurementType luvCopy;
        QVERIFY(luvCopy.restoreState(luv.saveState()));
        QVERIFY(!luvCopy.useSpectral());
        QCOMPARE(luvCopy.measurementCount(), 2);
        QCOMPARE(luvCopy.readings().size(), 2);
        // A state saved by another type is refused, and restoreState() reports it by returning
        // false.
        QVERIFY(!luvCopy.restoreState(gamma.saveState()));
    }
};

VISTREL_TEST(TestRestore)
#include "tst_restore.moc"
