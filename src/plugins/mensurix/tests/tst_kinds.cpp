/*
 * Exercises the measurement kinds through Qt Test: which readings a type takes, how its slots are
 * named and walked, when it makes a measurement, and what that measurement computes. Two
 * name-to-object helpers, offered() and typeOf(), let the data functions hold plain strings while
 * each test row builds fresh objects from them. The flow tests push readings through addReading()
 * into a recording workspace and look at the measurements that arrive there. The number tests skip
 * the types and construct measurements directly, with inputs whose results can be worked out by
 * hand. No test leaves a type or workspace behind for another, so apart from the one-time
 * registration they do not depend on order.
 */
#include "mensurixtesting.h"

#include <mensurix/absorptancemeasurement.h>
#include <mensurix/colorgamutmeasurement.h>
#include <mensurix/colorimetermeasurementtypefactory.h>
#include <mensurix/colorvolumemeasurement.h>
#include <mensurix/contrastmeasurement.h>
#include <mensurix/diffusedtransmittancemeasurement.h>
#include <mensurix/gammameasurement.h>
#include <mensurix/labmeasurement.h>
#include <mensurix/luvmeasurement.h>
#include <mensurix/measurementplugin.h>
#include <mensurix/opticaldensitymeasurement.h>
#include <mensurix/reflectancemeasurement.h>
#include <mensurix/standardmeasurement.h>
#include <mensurix/transmittancemeasurement.h>

#include <colorimeter/readings.h>
#include <spectrane/temporal/flicker.h>

#include <testsupport/testregistry.h>

#include <QAction>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <functional>
#include <limits>

using namespace Measurements;
using namespace MensurixTesting;
using Application::IMeasurementPtr;

namespace {

using KindsReadings = QList<Meter::IReadingPtr>;

// Holds neither colour values nor a spectrum that the reading rules could use: of the kinds in
// readingRules() only the standard one takes it. The flicker is handed over as its Temporal base,
// in a shared pointer that the reading is built on.
Meter::IReadingPtr temporalReading()
{
    return Meter::IReadingPtr(new Colorimeter::TemporalReading(
        QSharedPointer<Spectrane::Temporal>(new Spectrane::Flicker(
            Spectrane::Flicker::simulate(Spectrane::TemporalSimulationType(0)))),
        stamp()));
}

// A reading of each kind a type may be offered, by name.
Meter::IReadingPtr offered(QString const &name)
{
    if (name == "null")
        return Meter::IReadingPtr();
    if (name == "tristimulus")
        return tristimulus(95.0, 100.0, 108.0);
    if (name == "all-zero tristimulus")
        return tristimulus(0.0, 0.0, 0.0);
    if (name == "luminance-only")
        return luminanceOnly(100.0);
    if (name == "spectral")
        return spectral(1.0);
    // Built on a default-constructed spectrum, so the reading exists but has nothing to compute
    // with. It tells a check for a valid spectrum apart from a mere check for a spectral reading.
    if (name == "invalid spectrum")
        return spectral(Spectrane::Spectrum());
    if (name == "temporal")
        return temporalReading();
    // An unknown name gives the same result as "null", so a name added to the rows must be added
    // here too, or its row tests the null reading instead.
    return Meter::IReadingPtr();
}

// Returns a maker rather than an object: each call of the result creates a new type that the
// caller owns, and the callers here put it straight into a unique_ptr. Flags such as illumination
// are set inside the maker, so a row sees the type already switched.
std::function<Application::MeasurementType *()> typeOf(QString const &kind)
{
    if (kind == "standard")
        return [] { return new StandardMeasurementType; };
    if (kind == "transmittance")
        return [] { return new TransmittanceMeasurementType; };
    if (kind == "diffused")
        return [] { return new DiffusedTransmittanceMeasurementType; };
    if (kind == "absorptance")
        return [] { return new AbsorptanceMeasurementType; };
    if (kind == "optical density")
        return [] { return new OpticalDensityMeasurementType; };
    if (kind == "contrast")
        return [] { return new ContrastMeasurementType; };
    if (kind == "gamma")
        return [] { return new GammaMeasurementType; };
    if (kind == "gamut")
        return [] { return new ColorGamutMeasurementType; };
    if (kind == "volume")
        return [] { return new ColorVolumeMeasurementType; };
    if (kind == "reflectance")
        return [] { return new ReflectanceMeasurementType; };
    if (kind == "reflectance, illuminated")
        return [] {
            auto *type = new ReflectanceMeasurementType;
            type->setIlluminated(true);
            return type;
        };
    if (kind == "lab")
        return [] { return new LabMeasurementType; };
    if (kind == "lab, illuminated")
        return [] {
            auto *type = new LabMeasurementType;
            type->setIlluminated(true);
            return type;
        };
    if (kind == "luv")
        return [] { return new LuvMeasurementType; };
    if (kind == "luv, spectral")
        return [] {
            auto *type = new LuvMeasurementType;
            type->setUseSpectral(true);
            return type;
        };
    // A callable that returns null, not an empty std::function, because calling an empty one
    // throws std::bad_function_call. An unknown kind thus reaches the QVERIFY(type) in
    // readingRules() and fails there.
    return [] { return nullptr; };
}

// The two refusal texts are compared whole with what isValidReading() writes, so a change of
// wording or punctuation in the types must be made here as well.
QString const tristimulusRequired = QStringLiteral("A tristimulus measurement is required.");
QString const spectralRequired = QStringLiteral("A spectral measurement is required.");

bool close(double a, double b, double tolerance = 1e-9)
{
    return std::abs(a - b) <= tolerance * std::max(1.0, std::abs(b));
}

} // namespace

// The kinds of measurement: their reading rules, slots, recipes and results
// on readings with known values.
class TestKinds : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this once before the first test and its data function, so the registration is
    // in place when the first rows are built.
    void initTestCase() { registerAll(); }

    void entryObjectRegistersNothing()
    {
        Internal::MeasurementPlugin plugin;
        // A marker text, so that the comparison after initialize() shows that a successful start
        // leaves the error string alone, not merely that it is empty.
        QString error = QStringLiteral("untouched");
        QVERIFY(plugin.initialize({ "-a", "b" }, &error));
        QCOMPARE(error, QString("untouched"));
        // A null error pointer and an empty argument list must also be accepted.
        QVERIFY(plugin.initialize({}, nullptr));
    }

    // Every kind's reading rule on every kind of reading: whether it is
    // taken and the message given when it is refused.
    void readingRules_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reading");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("message");

        // Every kind is crossed with all seven readings: 15 kinds give 105 rows. A new reading
        // kind needs an entry here, a branch in offered() and a decision in each of the four rules
        // below.
        QStringList const readings = { "null",           "tristimulus", "all-zero tristimulus",
                                       "luminance-only", "spectral",    "invalid spectrum",
                                       "temporal" };
        // The standard rule: any reading but a null one, no message.
        for (QString const &reading : readings)
            QTest::addRow("standard, %s", qPrintable(reading))
                << "standard" << reading << (reading != "null") << QString();
        // The base rule: a non-empty CIE 1931 value, no message.
        for (QString const kind : { "transmittance", "diffused", "absorptance", "optical density",
                                    "contrast", "gamma", "gamut", "volume" })
            for (QString const &reading : readings)
                QTest::addRow("%s, %s", qPrintable(kind), qPrintable(reading))
                    << kind << reading
                    << (reading == "tristimulus" || reading == "luminance-only"
                        || reading == "spectral")
                    << QString();
        // The illumination rule, off: full, non-empty tristimulus values.
        for (QString const kind : { "reflectance", "lab", "luv", "luv, spectral" })
            for (QString const &reading : readings) {
                // Stricter than the base rule: a luminance-only reading is refused because it
                // lacks the full set of values. The "luv, spectral" kind is in this group, so its
                // flag does not make a spectrum compulsory.
                bool const accepted = reading == "tristimulus" || reading == "spectral";
                // The message goes with a refusal of a real reading. A null reading is refused
                // silently, so its row expects an empty text.
                QTest::addRow("%s, %s", qPrintable(kind), qPrintable(reading))
                    << kind << reading << accepted
                    << (accepted || reading == "null" ? QString() : tristimulusRequired);
            }
        // The illumination rule, on: a valid spectrum.
        for (QString const kind : { "reflectance, illuminated", "lab, illuminated" })
            for (QString const &reading : readings) {
                // Full tristimulus values are no longer enough here; even they are refused with
                // the spectral message.
                bool const accepted = reading == "spectral";
                QTest::addRow("%s, %s", qPrintable(kind), qPrintable(reading))
                    << kind << reading << accepted
                    << (accepted || reading == "null" ? QString() : spectralRequired);
            }
    }

    void readingRules()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reading);
        QFETCH(bool, accepted);
        QFETCH(QString, message);
        std::unique_ptr<Application::MeasurementType> const type(typeOf(kind)());
        QVERIFY(type);
        // Starts empty, so rows without a message also prove that the check wrote nothing into it.
        QString said;
        QCOMPARE(type->isValidReading(offered(reading), said), accepted);
        QCOMPARE(said, message);
        // A refused reading is not stored.
        int const slot = type->currentIndex();
        // The slot was noted before this store, so the next check looks where the reading was
        // meant to go even if the current slot moves. offered() builds a new object per call,
        // hence the test for presence and not for identity.
        QCOMPARE(type->setReading(offered(reading)), accepted);
        QCOMPARE(bool(type->reading(slot)), accepted);
    }

    void slotNames_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("standard") << "standard" << QStringList { "Sample" };
        QTest::newRow("transmittance") << "transmittance" << QStringList { "Source", "Sample" };
        QTest::newRow("absorptance") << "absorptance" << QStringList { "Source", "Sample" };
        QTest::newRow("optical density") << "optical density" << QStringList { "Source", "Sample" };
        // Both source slots and the correction sample come before the sample itself, so the sample
        // is slot 3 here and not slot 1 as in plain transmittance.
        QTest::newRow("diffused") << "diffused"
                                  << QStringList { "Incident Source", "Correction Source",
                                                   "Correction Sample", "Sample" };
        QTest::newRow("contrast") << "contrast" << QStringList { "Dark", "Light" };
        QTest::newRow("reflectance")
            << "reflectance" << QStringList { "Source", "Reference (White Point)", "Sample" };
        // Illumination changes the names but not the number or order of the slots.
        QTest::newRow("reflectance, illuminated")
            << "reflectance, illuminated"
            << QStringList { "Source (Spectral)", "Reference (Spectral White Point)",
                             "Sample (Spectral)" };
        QTest::newRow("lab") << "lab"
                             << QStringList { "Source (Spectral)", "Reference (White Point)",
                                              "Sample" };
        QTest::newRow("luv") << "luv" << QStringList { "Reference (White Point)", "Sample" };
        // The spectral flag puts a source in front: the reference moves from slot 0 to slot 1 and
        // the sample from 1 to 2. Code that keeps a slot number across the switch would address
        // another reading.
        QTest::newRow("luv, spectral")
            << "luv, spectral" << QStringList { "Source", "Reference (White Point)", "Sample" };
        QTest::newRow("gamut") << "gamut"
                               << QStringList { "Red (255, 0, 0)", "Green (0, 255, 0)",
                                                "Blue (0, 0, 255)" };
        QTest::newRow("volume") << "volume"
                                << QStringList { "Red (255, 0, 0)",       "Green (0, 255, 0)",
                                                 "Blue (0, 0, 255)",      "White (255, 255, 255)",
                                                 "Magenta (255, 0, 255)", "Yellow (255, 255, 0)",
                                                 "Cyan (0, 255, 255)",    "Black (0, 0, 0)" };
    }

    // The names of the slots, and nothing either side of them.
    void slotNames()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, names);
        std::unique_ptr<Application::MeasurementType> const type(typeOf(kind)());
        QStringList given;
        for (int slot = 0; slot < names.size(); ++slot)
            given << type->measurementName(slot);
        QCOMPARE(given, names);
        QCOMPARE(type->measurementName(-1), QString());
        QCOMPARE(type->measurementName(names.size()), QString());
        // A fixed index well past most lists: only the colour volume, with eight patches, has a
        // name there, "Yellow (255, 255, 0)". The other kinds have at most four slots and must
        // give an empty string.
        QCOMPARE(type->measurementName(5), names.size() > 5 ? names.at(5) : QString());
    }

    // The standard kind makes a measurement of every reading it takes.
    void standardMakesOneMeasurementPerReading()
    {
        // The workspace is given a pointer to the application, so the application is declared
        // first and is destroyed last.
        CaptureApplication application;
        RecordingWorkspace workspace(&application);
        StandardMeasurementType type;
        QVERIFY(type.canRepeatCapture());
        QVERIFY(type.supportsLinkedMeters());
        QCOMPARE(type.measurementCount(), 1);
        // The refused null reading must not leave a measurement behind; the count of 4 below
        // covers the four accepted readings alone.
        QVERIFY(!type.addReading(Meter::IReadingPtr(), workspace));
        for (QString const reading : { "tristimulus", "spectral", "temporal", "luminance-only" })
            QVERIFY(type.addReading(offered(reading), workspace));
        QList<IMeasurementPtr> const made = workspace.measurements();
        QCOMPARE(made.size(), 4);
        for (IMeasurementPtr const &m : made) {
            QVERIFY(qobject_cast<StandardMeasurement *>(m.data()));
            QCOMPARE(m->name().left(1), QString("M"));
        }
        // Index 2 is the third reading added, the temporal one. The cast shows that it arrives
        // with its own interface and was not turned into a colour reading.
        QVERIFY(dynamic_cast<Colorimeter::ITemporalReading *>(
            qobject_cast<StandardMeasurement *>(made.at(2).data())->reading().data()));

        // Braces are needed: with parentheses this line would declare a function. A measurement
        // around a null reading still counts one slot, but it is empty and not valid.
        StandardMeasurement none { Meter::IReadingPtr() };
        QCOMPARE(none.count(), 1);
        QVERIFY(none.isEmpty());
        QVERIFY(!none.isValid());
        QCOMPARE(int(none.type()), 0);
    }

    // Ratios of a sample against its source, by kind and readings: the
    // photometric value for CIE 1931 and the radiometric one.
    void ratios_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<Meter::IReadingPtr>("source");
        QTest::addColumn<Meter::IReadingPtr>("sample");
        QTest::addColumn<double>("photometric");
        QTest::addColumn<double>("radiometric");
        double const infinity = std::numeric_limits<double>::infinity();

        // Transmittance is a percentage: 0.5 / 1.0 gives 50. The radiometric column is non-zero
        // only in rows where both readings are spectral, since it is computed from the spectra.
        QTest::newRow("transmittance, half the energy")
            << "transmittance" << spectral(1.0) << spectral(0.5) << 50.0 << 50.0;
        // Only Y decides: 150 / 200 is 75 %. X and Z are both exactly halved, so a result of 50
        // would show that the wrong component was used.
        QTest::newRow("transmittance, tristimulus") << "transmittance" << tristimulus(190, 200, 210)
                                                    << tristimulus(95, 150, 105) << 75.0 << 0.0;
        // The luminance is computed from a flat spectrum of 0.25 with the same CIE 1931 function,
        // so a spectral source and a tristimulus-only sample can be compared photometrically: 0.25
        // / 1.0 gives 25. Without a spectrum in the sample the radiometric value is 0.
        QTest::newRow("transmittance, one tristimulus-only")
            << "transmittance" << spectral(1.0)
            << luminanceOnly(
                   Spectrane::Tristimulus::fromSpectrum(flat(0.25), Spectrane::CIE1931_2Degree).Y())
            << 25.0 << 0.0;
        // A source luminance of 0 gives 0 instead of a division by zero.
        QTest::newRow("transmittance, dark source")
            << "transmittance" << tristimulus(0, 0, 0) << tristimulus(1, 1, 1) << 0.0 << 0.0;
        QTest::newRow("reflectance, flag off")
            << "reflectance" << spectral(1.0) << spectral(0.4) << 40.0 << 40.0;
        // Absorptance is a fraction and not a percentage: 1 - 150 / 200 = 0.25.
        QTest::newRow("absorptance, a quarter") << "absorptance" << tristimulus(190, 200, 210)
                                                << tristimulus(95, 150, 105) << 0.25 << 0.0;
        QTest::newRow("absorptance, same luminance")
            << "absorptance" << tristimulus(190, 200, 210) << luminanceOnly(200) << 0.0 << 0.0;
        QTest::newRow("absorptance, spectral half")
            << "absorptance" << spectral(2.0) << spectral(1.0) << 0.5 << 0.5;
        // Density is the decimal logarithm of source over sample: log10(100 / 10) = 1, and in the
        // next row log10(1.0 / 0.01) = 2.
        QTest::newRow("optical density, a tenth") << "optical density" << tristimulus(95, 100, 108)
                                                  << tristimulus(9.5, 10, 10.8) << 1.0 << 0.0;
        QTest::newRow("optical density, spectral hundredth")
            << "optical density" << spectral(1.0) << spectral(0.01) << 2.0 << 2.0;
        // A sample that is measured as black has infinite density, whereas a missing sample, in
        // the next row, gives 0. The two cases must stay apart.
        QTest::newRow("optical density, zero sample")
            << "optical density" << tristimulus(95, 100, 108) << tristimulus(0, 0, 0) << infinity
            << 0.0;
        QTest::newRow("optical density, no sample")
            << "optical density" << tristimulus(95, 100, 108) << Meter::IReadingPtr() << 0.0 << 0.0;
    }

    void ratios()
    {
        QFETCH(QString, kind);
        QFETCH(Meter::IReadingPtr, source);
        QFETCH(Meter::IReadingPtr, sample);
        QFETCH(double, photometric);
        QFETCH(double, radiometric);
        // f starts at -1 so that the final comparison with 0 proves that the call returned 0 and
        // was not skipped.
        double p = 0.0, r = 0.0, f = -1.0;
        if (kind == "transmittance") {
            TransmittanceMeasurement m(source, sample);
            p = m.photometricTransmittance(Spectrane::CIE1931_2Degree);
            r = m.radiometricTransmittance();
            f = m.photometricTransmittance(QSharedPointer<Spectrane::ColorMatchingFunction>());
        } else if (kind == "reflectance") {
            ReflectanceMeasurement m(source, sample);
            // Two readings make a measurement of two slots; the slot for a reference appears only
            // when one is given.
            QCOMPARE(m.count(), 2);
            p = m.photometricReflectance(Spectrane::CIE1931_2Degree);
            r = m.radiometricReflectance();
            f = m.photometricReflectance(QSharedPointer<Spectrane::ColorMatchingFunction>());
        } else if (kind == "absorptance") {
            AbsorptanceMeasurement m(source, sample);
            p = m.photometricAbsorptance(Spectrane::CIE1931_2Degree);
            r = m.radiometricAbsorptance();
            f = m.photometricAbsorptance(QSharedPointer<Spectrane::ColorMatchingFunction>());
        } else {
            // Optical density is the fallback branch, so a new kind in ratios_data() needs a
            // branch of its own above.
            OpticalDensityMeasurement m(source, sample);
            p = m.photometricOpticalDensity(Spectrane::CIE1931_2Degree);
            r = m.radiometricOpticalDensity();
            f = m.photometricOpticalDensity(QSharedPointer<Spectrane::ColorMatchingFunction>());
        }
        // An expected infinity is matched by sign and not by close(), which cannot compare
        // infinities.
        QVERIFY2(std::isinf(photometric) ? std::isinf(p) && p > 0 : close(p, photometric),
                 qPrintable(QString::number(p)));
        QVERIFY2(close(r, radiometric), qPrintable(QString::number(r)));
        // A null colour-matching function gives no values from tristimulus-only
        // readings, and spectral readings have none to compute with: 0.
        QCOMPARE(f, 0.0);
    }

    // Transmittance's computed reading: the quotient of the spectra stamped
    // with the sample's time, following every slot store.
    void transmittanceReadingFollowsItsSlots()
    {
        QDateTime const sampleTime(QDate(2021, 6, 7), QTime(8, 9, 10));
        TransmittanceMeasurement m(spectral(2.0, stamp()), spectral(0.5, sampleTime));
        QVERIFY(m.isSpectral());
        // This plain pointer does not keep the reading alive; the measurement does. It has to be
        // fetched again after a slot store, because the store replaces the computed reading.
        auto *computed = dynamic_cast<Colorimeter::ISpectralReading *>(m.reading().data());
        QVERIFY(computed);
        QVERIFY(m.reading() != m.sample());
        QCOMPARE(m.reading()->timeStamp(), sampleTime);
        // Sample over source at each wavelength: 0.5 / 2.0 = 0.25, as a plain quotient and not as
        // a percentage.
        QCOMPARE(computed->spectrum()->at(0), 0.25);
        QCOMPARE(computed->spectrum()->at(400), 0.25);

        // A plain slot store recomputes it.
        QDateTime const later = sampleTime.addSecs(60);
        m.setReading(1, spectral(1.0, later));
        computed = dynamic_cast<Colorimeter::ISpectralReading *>(m.reading().data());
        // The new sample against the unchanged source: 1.0 / 2.0 = 0.5.
        QCOMPARE(computed->spectrum()->at(200), 0.5);
        QCOMPARE(m.reading()->timeStamp(), later);

        // With a tristimulus-only sample the sample itself is presented.
        Meter::IReadingPtr const plain = luminanceOnly(5.0);
        m.setReading(1, plain);
        QCOMPARE(m.reading(), plain);
        QVERIFY(!m.isSpectral());
        m.setReading(0, Meter::IReadingPtr());
        m.setReading(1, Meter::IReadingPtr());
        QVERIFY(m.isEmpty());
        // With both slots cleared there is no sample to fall back on, so the presented reading is
        // null.
        QVERIFY(!m.reading());

        // Spectra short of their amplitudes compute nothing.
        Meter::IReadingPtr const shortOne
            = spectral(Spectrane::Spectrum(380.0, 780.0, 1.0, QVector<double>(10, 1.0)));
        // The source spectrum spans 380 to 780 in steps of 1, which calls for 401 amplitudes, but
        // has 10. No partial quotient is formed: the sample is presented and the radiometric value
        // is 0.
        TransmittanceMeasurement damaged(shortOne, spectral(0.5));
        QCOMPARE(damaged.reading(), damaged.sample());
        QCOMPARE(damaged.radiometricTransmittance(), 0.0);
    }

    // The diffused-transmittance type collects all four readings but builds
    // its measurement from the first two; the measurement carries the
    // transmittance's id.
    void diffusedTransmittanceUsesTheFirstTwoSlots()
    {
        CaptureApplication application;
        RecordingWorkspace workspace(&application);
        DiffusedTransmittanceMeasurementType type;
        QCOMPARE(int(type.id()), 8);
        QVERIFY(type.name().isEmpty());
        // The four levels are all different, so the result tells which slots were used: 0.5 / 1.0
        // gives 50, while the last slot as sample would give 20.
        for (double level : { 1.0, 0.5, 0.3 })
            QVERIFY(type.addReading(spectral(level), workspace));
        QVERIFY(workspace.measurements().isEmpty());
        QVERIFY(type.addReading(spectral(0.2), workspace));
        QCOMPARE(workspace.measurements().size(), 1);
        auto const m = qSharedPointerObjectCast<DiffusedTransmittanceMeasurement>(
            workspace.measurements().first());
        QVERIFY(m);
        QCOMPARE(int(m->type()), 1);
        QCOMPARE(m->count(), 4);
        // The measurement has four slots but receives only two readings; code that walks count()
        // must expect null in the last two.
        QVERIFY(!m->reading(2) && !m->reading(3));
        QVERIFY(close(m->radiometricTransmittance(), 50.0));
        QVERIFY(m->reading());

        DiffusedTransmittanceMeasurement plain(tristimulus(1, 2, 3), tristimulus(1, 1, 1));
        // Without spectra this kind presents nothing, unlike TransmittanceMeasurement, which falls
        // back to its sample. The photometric value is still there: 1 / 2 gives 50.
        QVERIFY(!plain.reading());
        QVERIFY(close(plain.photometricTransmittance(Spectrane::CIE1931_2Degree), 50.0));
    }

    // Reflectance without illumination visits slots 0 and 2 and makes a
    // two-slot measurement, ignoring a reading left in slot 1.
    void reflectanceRecipe()
    {
        CaptureApplication application;
        RecordingWorkspace workspace(&application);
        ReflectanceMeasurementType type;
        QVERIFY(type.supportsIllumination());
        QVERIFY(!type.isVisible(1));
        // Put into the hidden slot on purpose: if it were used, the measurement would have three
        // slots instead of two.
        type.setReference(tristimulus(1, 1, 1));
        QVERIFY(type.addReading(tristimulus(95, 100, 108), workspace));
        QCOMPARE(type.currentIndex(), 2);
        QVERIFY(type.addReading(tristimulus(38, 40, 43.2), workspace));
        QCOMPARE(workspace.measurements().size(), 1);
        auto const made
            = qSharedPointerObjectCast<ReflectanceMeasurement>(workspace.measurements().first());
        QCOMPARE(made->count(), 2);
        QVERIFY(close(made->photometricReflectance(Spectrane::CIE1931_2Degree), 40.0));

        // Switching on while slot 2 is current keeps it; off while slot 1 is
        // current moves on to slot 2. The readings stay.
        QSignalSpy changed(&type, &Application::MeasurementType::changed);
        type.setIlluminated(true);
        QCOMPARE(type.currentIndex(), 2);
        type.setCurrentIndex(1);
        // Setting the flag to the value it already has must not emit changed() again, so the count
        // stays at 1. The setCurrentIndex() call before it does not emit the signal either.
        type.setIlluminated(true);
        QCOMPARE(changed.count(), 1);
        type.setIlluminated(false);
        QCOMPARE(type.currentIndex(), 2);
        QCOMPARE(changed.count(), 2);
        QVERIFY(type.hasReading(0) && type.hasReading(1) && type.hasReading(2));
    }

    // A tristimulus reference gives three slots but no reference: the sample
    // is presented and every result is 0. A spectral one presents the
    // computed reflectance with the sample's time.
    void reflectanceReference()
    {
        // The constructor takes source, sample, reference, whereas the slots of the type run
        // source, reference, sample. Mixing up the two orders compiles without complaint.
        ReflectanceMeasurement plain(tristimulus(95, 100, 108), tristimulus(38, 40, 43),
                                     tristimulus(90, 95, 100));
        QCOMPARE(plain.count(), 3);
        QVERIFY(!plain.hasReference());
        QCOMPARE(plain.reading(), plain.sample());
        QCOMPARE(plain.photometricReflectance(Spectrane::CIE1931_2Degree), 0.0);
        QCOMPARE(plain.radiometricReflectance(), 0.0);

        QDateTime const sampleTime(QDate(2020, 5, 6), QTime(7, 8, 9));
        ReflectanceMeasurement grown(spectral(1.0), spectral(0.4, sampleTime));
        QCOMPARE(grown.count(), 2);
        // Adding the reference grows the measurement from two slots to three. The time stamp check
        // below shows that sample() still finds the same reading afterwards.
        grown.setReference(spectral(0.9));
        QCOMPARE(grown.count(), 3);
        QCOMPARE(grown.sample()->timeStamp(), sampleTime);
        QVERIFY(grown.hasReference());
        auto *computed = dynamic_cast<Colorimeter::ISpectralReading *>(grown.reading().data());
        QVERIFY(computed);
        // The sample's 0.4 against a source of 1.0, scaled by the reference's 0.9, gives 0.36.
        QVERIFY(close(computed->spectrum()->at(100), 0.36));
        QCOMPARE(grown.reading()->timeStamp(), sampleTime);
        QCOMPARE(grown.radiometricReflectance(), 0.0);
    }

    // Contrast figures of a light against a dark luminance.
    void contrast_data()
    {
        QTest::addColumn<double>("light");
        QTest::addColumn<double>("dark");
        QTest::addColumn<double>("ratio");
        QTest::addColumn<double>("raster");
        QTest::addColumn<double>("depth");
        // The ratio is light / dark, 100 / 1. Raster modulation is (light - dark) / light in
        // percent, 99 / 100. Depth of modulation is (light - dark) / (light + dark) in percent, 99
        // / 101 = 98.0198.
        QTest::newRow("100 against 1") << 100.0 << 1.0 << 100.0 << 99.0 << 98.0198;
        QTest::newRow("equal") << 50.0 << 50.0 << 1.0 << 0.0 << 0.0;
        QTest::newRow("both 0") << 0.0 << 0.0 << 0.0 << 0.0 << 0.0;
        // Nothing is sorted or clamped: with the readings exchanged the differences turn negative,
        // (1 - 100) / 1 giving -9900 %.
        QTest::newRow("swapped") << 1.0 << 100.0 << 0.01 << -9900.0 << -98.0198;
        // Only the ratio divides by the dark value, so it alone becomes 0; the other two divide by
        // 10 and stay at 100 %.
        QTest::newRow("dark 0") << 10.0 << 0.0 << 0.0 << 100.0 << 100.0;
    }

    void contrast()
    {
        QFETCH(double, light);
        QFETCH(double, dark);
        QFETCH(double, ratio);
        QFETCH(double, raster);
        QFETCH(double, depth);
        // Dark comes first, as in the slot order of the type, although the data columns list light
        // first.
        ContrastMeasurement m(tristimulus(dark, dark, dark), tristimulus(light, light, light));
        // An absolute tolerance, because the expected depths are rounded to four decimals and
        // close() would reject them.
        QVERIFY(std::abs(m.contrastRatio(Spectrane::CIE1931_2Degree) - ratio) < 1e-4);
        QVERIFY(std::abs(m.rasterModulation(Spectrane::CIE1931_2Degree) - raster) < 1e-4);
        QVERIFY(std::abs(m.depthOfModulation(Spectrane::CIE1931_2Degree) - depth) < 1e-4);
        // Tristimulus-only readings give nothing for a user function.
        auto const none = QSharedPointer<Spectrane::ColorMatchingFunction>();
        QCOMPARE(m.contrastRatio(none), 0.0);
        QCOMPARE(m.rasterModulation(none), 0.0);
        QCOMPARE(m.depthOfModulation(none), 0.0);
    }

    void contrastWithoutLight()
    {
        ContrastMeasurement m(tristimulus(1, 1, 1), Meter::IReadingPtr());
        for (auto type : { Spectrane::CIE1931_2Degree, Spectrane::CIE1964_10Degree }) {
            QCOMPARE(m.contrastRatio(type), 0.0);
            QCOMPARE(m.rasterModulation(type), 0.0);
            QCOMPARE(m.depthOfModulation(type), 0.0);
        }
        ContrastMeasurementType type;
        type.setDark(tristimulus(1, 1, 1));
        // With only one slot filled the type returns a null measurement; once the light is set the
        // ratio is 9 / 1.
        QVERIFY(!type.createMeasurement());
        type.setLight(tristimulus(9, 9, 9));
        auto const made = qSharedPointerObjectCast<ContrastMeasurement>(type.createMeasurement());
        QVERIFY(made);
        QCOMPARE(made->contrastRatio(Spectrane::CIE1931_2Degree), 9.0);
    }

    // The patch kinds walk their patches; the third reading of a gamut pass
    // makes a measurement and the red patch is current again. The next
    // measurement needs a full pass again.
    void gamutPasses()
    {
        CaptureApplication application;
        RecordingWorkspace workspace(&application);
        ColorGamutMeasurementType type;
        QCOMPARE(type.name(), QString("Color Gamut"));
        QVERIFY(type.action()->toolTip().startsWith("Color Gamut (Red, Green, Blue)"));
        QVERIFY(type.action()->icon().isNull());
        QVERIFY(type.supportsMultipleMeasurements());
        // The number of patches is fixed, so the request for 4 is ignored and the count stays 3.
        type.setMeasurementCount(4);
        QCOMPARE(type.measurementCount(), 3);
        QCOMPARE(type.readings().size(), 3);

        KindsReadings first
            = { tristimulus(41, 21, 2), tristimulus(36, 72, 12), tristimulus(18, 7, 95) };
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(type.currentIndex(), i);
            QVERIFY(type.addReading(first.at(i), workspace));
        }
        QCOMPARE(workspace.measurements().size(), 1);
        QCOMPARE(type.currentIndex(), 0);
        auto const made
            = qSharedPointerObjectCast<ColorGamutMeasurement>(workspace.measurements().first());
        QVERIFY(made);
        QCOMPARE(int(made->type()), 102);
        // Compares shared pointers, so the measurement must hold the very readings that were
        // added, in patch order.
        QCOMPARE(made->readings(), first);
        QVERIFY(!made->reading());

        // A second pass: the red reading alone does not complete it.
        KindsReadings second
            = { tristimulus(40, 20, 2), tristimulus(35, 70, 11), tristimulus(17, 6, 90) };
        QVERIFY(type.addReading(second.at(0), workspace));
        QCOMPARE(type.currentIndex(), 1);
        // Jumps ahead of green. Storing blue now does not complete the pass, and the current slot
        // returns to green, the patch still outstanding.
        type.setCurrentIndex(2);
        QVERIFY(type.addReading(second.at(2), workspace));
        QCOMPARE(workspace.measurements().size(), 1);
        QCOMPARE(type.currentIndex(), 1);
        QVERIFY(type.addReading(second.at(1), workspace));
        QCOMPARE(type.currentIndex(), 2);
        // Blue is read a second time: the one taken ahead of green did not finish the pass, and
        // the measurement exists after this reading.
        QVERIFY(type.addReading(second.at(2), workspace));
        QCOMPARE(workspace.measurements().size(), 2);
        // The readings come out as red, green, blue although blue was first taken before green,
        // and none is left over from the first pass.
        QCOMPARE(qobject_cast<Application::Measurement *>(workspace.measurements().last().data())
                     ->readings(),
                 second);
        // A refused reading leaves the current slot.
        QVERIFY(!type.addReading(temporalReading(), workspace));
        QCOMPARE(type.currentIndex(), 0);
    }

    void patchMeasurements()
    {
        // The count follows the list that was passed in, so an empty list gives 0 and not the
        // three patches of a gamut.
        ColorGamutMeasurement empty { KindsReadings() };
        QCOMPARE(empty.count(), 0);
        QVERIFY(empty.isEmpty());
        QVERIFY(!empty.isValid());
        ColorVolumeMeasurementType volume;
        QCOMPARE(volume.name(), QString("Color Volume"));
        QVERIFY(volume.action()->toolTip().startsWith("Volume Color Reproduction Capability"));
        QCOMPARE(volume.measurementCount(), 8);
        KindsReadings patches;
        // Each patch gets different values and its own reading object, so the check of slot 7
        // below would notice a shifted list.
        for (int i = 0; i < 8; ++i)
            patches << tristimulus(i + 1, i + 2, i + 3);
        ColorVolumeMeasurement m(patches);
        QCOMPARE(int(m.type()), 103);
        QCOMPARE(m.count(), 8);
        QVERIFY(!m.reading());
        QCOMPARE(m.reading(7), patches.at(7));
        // The other kinds have no action and so no name.
        for (QString const kind : { "standard", "transmittance", "reflectance", "lab", "gamma" }) {
            std::unique_ptr<Application::MeasurementType> const type(typeOf(kind)());
            QVERIFY(!type->action());
            QVERIFY(type->name().isEmpty());
        }
    }

    // Nine types, standard first and gamma last; they die with the factory.
    void factoryOffersNineTypes()
    {
        // A QPointer turns null when its object is destroyed. The list stands outside the inner
        // block so that it can still be checked after the factory has gone.
        QList<QPointer<Application::MeasurementType>> made;
        {
            ColorimeterMeasurementTypeFactory factory;
            QStringList classes;
            for (Application::MeasurementType *type : factory.types()) {
                classes << type->metaObject()->className();
                // Without a parent the types are not deleted by the QObject tree, so their
                // deletion at the end of the block is the factory's own doing.
                QVERIFY(!type->parent());
                made << type;
            }
            // The order is part of the check. Diffused transmittance, colour gamut and colour
            // volume are known to typeOf() but are not offered by this factory.
            QCOMPARE(classes,
                     QStringList({ "Measurements::StandardMeasurementType",
                                   "Measurements::TransmittanceMeasurementType",
                                   "Measurements::ReflectanceMeasurementType",
                                   "Measurements::AbsorptanceMeasurementType",
                                   "Measurements::OpticalDensityMeasurementType",
                                   "Measurements::ContrastMeasurementType",
                                   "Measurements::LabMeasurementType",
                                   "Measurements::LuvMeasurementType",
                                   "Measurements::GammaMeasurementType" }));
        }
        for (QPointer<Application::MeasurementType> const &type : made)
            QVERIFY(!type);
    }
};

// The class has Q_OBJECT in a .cpp file, so the moc output must be included after it; without that
// include its meta-object would be undefined.
VISTREL_TEST(TestKinds)
#include "tst_kinds.moc"
