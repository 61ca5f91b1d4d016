/*
 * Exercises the reference, colour profile and light source libraries through their public calls:
 * built-in contents, adding and removing, change signals, and saving and restoring state. The
 * state tests pass the bytes of one library's saveState to another instance, or build an object
 * graph by hand with graphBytes, and then check both what comes back and what is refused. The
 * small helpers read a spectrum or a luminance out of a generic reading, so one check can serve
 * several kinds of reading. Each test function creates its own libraries; the class registration
 * done in initTestCase is what they have in common.
 */
#include <corvane/testing/corvanetesting.h>

#include <corvane/libraries/colorprofilemanager.h>
#include <corvane/libraries/lightsourcemanager.h>
#include <corvane/libraries/reference.h>
#include <corvane/libraries/referencemanager.h>
#include <corvane/model/serializationcontext.h>

#include <colorimeter/readings.h>
#include <spectrane/colourspaces/colorprofile.h>
#include <spectrane/colourspaces/standardtables.h>

#include <testsupport/testregistry.h>

#include <QDataStream>
#include <QSignalSpy>
#include <QTest>

using namespace Application;

namespace {

// The observer luminanceOf asks for, so all luminance checks in these tests refer to the same one.
Spectrane::ColorMatchingFunctionType const cie1931
    = static_cast<Spectrane::ColorMatchingFunctionType>(0);

// State bytes of a hand-made object graph.
QByteArray graphBytes(QList<SerializationInfo> const &records)
{
    // A record's position in the list is its object number, and record 0 is the root. Other
    // records refer to an object by that number, so reordering the records changes the meaning of
    // the graph.
    SerializationContext context;
    for (SerializationInfo const &record : records)
        context.appendRecord(record);
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    // The stream version decides how strings and variants are encoded. It has to be set before
    // anything is written and must agree with the version the reader uses.
    stream.setVersion(QDataStream::Qt_4_8);
    stream << context;
    return bytes;
}

// Makes a flat spectrum, with the same level at every 5 nm step. The time stamp is the moment of
// the call, so two readings of equal level need not be equal as a whole; the tests compare
// pointers, spectra or luminance instead.
Meter::IReadingPtr spectralReading(double level, double start = 380.0, double end = 780.0)
{
    return Meter::IReadingPtr(new Colorimeter::SpectralReading(
        Spectrane::Spectrum(start, end, 5.0, level), QDateTime::currentDateTime()));
}

// Gives a null pointer for a null reading or one without a spectrum, so callers can also use the
// result as a test of the kind of reading.
QSharedPointer<Spectrane::Spectrum> spectrumOf(Meter::IReadingPtr const &reading)
{
    auto *spectral = dynamic_cast<Colorimeter::ISpectralReading *>(reading.data());
    return spectral ? spectral->spectrum() : QSharedPointer<Spectrane::Spectrum>();
}

// Returns -1 when the reading offers no tristimulus values. The fixed luminances expected below
// are all positive, so a reading of the wrong kind fails those checks instead of passing by
// chance.
double luminanceOf(Meter::IReadingPtr const &reading)
{
    auto *tristimulus = dynamic_cast<Colorimeter::ITristimulusReading *>(reading.data());
    return tristimulus ? tristimulus->tristimulus(cie1931).Y() : -1.0;
}

} // namespace

// Qt Test runs the private slots one after another, initTestCase first. A failed QVERIFY or
// QCOMPARE returns from its function at once, so later lines may rely on what earlier ones
// checked, such as a list's size before it is indexed.
class tst_ReferenceLibraries : public QObject
{
    Q_OBJECT

private slots:
    // The hand-made graphs give objects by class name alone, so the classes must be registered
    // before any state is restored.
    void initTestCase() { CorvaneTesting::registerClasses(); }

    // Pins the names and the order of the built-in references as well as their contents, because
    // the checks below and in other test functions pick them by index.
    void factoryReferences()
    {
        // The degree sign is built from its code point, so the expected names do not depend on the
        // encoding of this source file.
        QString const degree(QChar(0x00B0));
        QStringList expected = { QStringLiteral("Illuminant A"),
                                 QStringLiteral("Illuminant B"),
                                 QStringLiteral("Illuminant 9300K"),
                                 QStringLiteral("Illuminant C"),
                                 QStringLiteral("Illuminant D50"),
                                 QStringLiteral("Illuminant D55"),
                                 QStringLiteral("Illuminant D65"),
                                 QStringLiteral("Illuminant D75"),
                                 QStringLiteral("Illuminant E (Equal Energy)") };
        // Nine illuminants come first, so F1 to F12 take indexes 9 to 20 and the nine observer
        // functions 21 to 29, 30 references in all.
        for (int i = 1; i <= 12; ++i)
            expected.append(QStringLiteral("Illuminant F%1").arg(i));
        for (char const *base : { "CIE X 2", "CIE Y 2", "CIE Z 2", "CIE X 10", "CIE Y 10",
                                  "CIE Z 10", "CIE XM 2", "CIE YM 2", "CIE ZM 2" })
            expected.append(QLatin1String(base) + degree);

        ReferenceManager library;
        QList<ReferencePtr> const references = library.factoryReferences();
        QStringList names;
        for (ReferencePtr const &reference : references) {
            names.append(reference->name());
            QVERIFY(reference->isFactorEnabled());
        }
        QCOMPARE(names, expected);
        // Built-in references are kept apart from the user's list, which starts empty.
        QVERIFY(library.references().isEmpty());
        // "CIE X 2" has seven characters and the degree sign is the eighth. A sign decoded as two
        // separate characters would give nine.
        QCOMPARE(references.at(21)->name().size(), 8);
        QCOMPARE(references.at(21)->name().at(7), QChar(0x00B0));

        // Normalizing affects normalReading only: its luminance becomes the factor, 100, while
        // reading still returns the unscaled table spectrum.
        ReferencePtr const d65 = references.at(6);
        QCOMPARE(d65->normalizingFactor(), 100.0);
        QVERIFY(spectrumOf(d65->normalReading()));
        QVERIFY(qAbs(luminanceOf(d65->normalReading()) - 100.0) < 1e-9);
        QCOMPARE(*spectrumOf(d65->reading()), Spectrane::IlluminantSpectra::d65());
        // The 9300K entry has no spectrum, only tristimulus values, and its factor is 1, so its
        // normalized luminance is 1 where D65 has 100.
        ReferencePtr const k9300 = references.at(2);
        QCOMPARE(k9300->normalizingFactor(), 1.0);
        QVERIFY(!spectrumOf(k9300->normalReading()));
        QVERIFY(qAbs(luminanceOf(k9300->normalReading()) - 1.0) < 1e-12);
        // Index 8 is the equal energy illuminant, the other built-in checked here whose factor is
        // 1.
        QCOMPARE(references.at(8)->normalizingFactor(), 1.0);
        // The observer functions are treated as spectra, Y 100 as well.
        QVERIFY(qAbs(luminanceOf(references.at(25)->normalReading()) - 100.0) < 1e-9);

        // A second library: other objects, equal contents.
        ReferenceManager second;
        // The objects must differ because references can be modified: a factor set through one
        // library must not show up in another.
        for (int i = 0; i < 30; ++i) {
            ReferencePtr const a = references.at(i);
            ReferencePtr const b = second.factoryReferences().at(i);
            QVERIFY(a != b);
            QCOMPARE(a->name(), b->name());
            QCOMPARE(a->normalizingFactor(), b->normalizingFactor());
            // Readings without a spectrum, such as the 9300K one, are compared by luminance
            // instead.
            if (spectrumOf(a->reading()))
                QCOMPARE(*spectrumOf(a->reading()), *spectrumOf(b->reading()));
            else
                QCOMPARE(luminanceOf(a->reading()), luminanceOf(b->reading()));
        }
    }

    void referenceSettings()
    {
        Meter::IReadingPtr const reading = spectralReading(2.0);
        Reference plain(QStringLiteral("p"), reading);
        // Without a factor in the constructor normalizing is off, and normalReading returns the
        // stored reading itself, not a copy.
        QCOMPARE(plain.normalReading(), reading);
        QSignalSpy changed(&plain, &Reference::changed);
        // Zero and negative factors are ignored, and 1.0 is already the current value, so none of
        // the three calls emits changed.
        plain.setNormalizingFactor(0);
        plain.setNormalizingFactor(-5);
        plain.setNormalizingFactor(1.0);
        QCOMPARE(changed.count(), 0);
        plain.setFactorEnabled(true);
        QCOMPARE(changed.count(), 1);
        // Once the factor is on, normalReading gives a different object, scaled so that its
        // luminance equals the factor: 1 here, then 40 after the next change, whatever the level
        // of 2.0 would give.
        QVERIFY(plain.normalReading() != reading);
        QVERIFY(qAbs(luminanceOf(plain.normalReading()) - 1.0) < 1e-9);
        plain.setNormalizingFactor(40.0);
        QVERIFY(qAbs(luminanceOf(plain.normalReading()) - 40.0) < 1e-9);
        // The stored reading is never altered.
        QCOMPARE(*spectrumOf(plain.reading()), Spectrane::Spectrum(380, 780, 5, 2.0));
        // The second call sets the same name and is silent. The total of three signals is one for
        // the switch, one for the factor 40 and one for the name.
        plain.setName(QStringLiteral("q"));
        plain.setName(QStringLiteral("q"));
        QCOMPARE(changed.count(), 3);

        // The constructor replaces a negative factor by 1.0, so it keeps the same rule as the
        // setter.
        Reference negative(QStringLiteral("n"), -2.0, reading);
        QCOMPARE(negative.normalizingFactor(), 1.0);
        // A temporal reading is not scaled. Even with a factor of 5 given, normalReading returns
        // the stored object.
        Reference temporal(QStringLiteral("t"), 5.0,
                           CorvaneTesting::kv900Reading(CorvaneTesting::KV900Mode::Temporal));
        QCOMPARE(temporal.normalReading(), temporal.reading());
    }

    void userReferences()
    {
        ReferenceManager library;
        QSignalSpy added(&library, &ReferenceManager::referenceAdded);
        QSignalSpy removed(&library, &ReferenceManager::referenceRemoved);
        QSignalSpy reset(&library, &ReferenceManager::reset);
        // A null reading is refused, and a refusal emits no signal.
        QVERIFY(!library.addReference(Meter::IReadingPtr(), QStringLiteral("none")));
        QCOMPARE(added.count(), 0);
        Meter::IReadingPtr const reading = spectralReading(1.0);
        // This overload wraps the reading in a new reference on each call, so the same reading and
        // name can be added twice. Duplicates are judged by object, not by content.
        QVERIFY(library.addReference(reading, QStringLiteral("r")));
        QVERIFY(library.addReference(reading, QStringLiteral("r")));
        QCOMPARE(library.references().size(), 2);
        // References added this way have normalizing off, hence the unscaled reading comes back.
        QCOMPARE(library.references().at(0)->normalReading(), reading);
        QCOMPARE(added.count(), 2);

        ReferencePtr const own = ReferencePtr::create(QStringLiteral("own"), reading);
        // With a ready-made reference the object itself is added, so the second attempt with the
        // same pointer is refused, as is a null pointer.
        QVERIFY(library.addReference(own));
        QVERIFY(!library.addReference(own));
        QVERIFY(!library.addReference(ReferencePtr()));
        // Built-in references cannot be removed through the library; the call returns false and
        // all 30 remain.
        QVERIFY(!library.removeReference(library.factoryReferences().first()));
        QVERIFY(library.removeReference(own));
        QVERIFY(!library.removeReference(own));
        // Removing a user reference succeeds without emitting referenceRemoved, so the return
        // value is what tells the caller.
        QCOMPARE(removed.count(), 0);
        QCOMPARE(library.factoryReferences().size(), 30);
        // Every clear emits reset, including the second one on a list that is already empty.
        // LightSourceManager differs here and stays silent when empty.
        library.clear();
        library.clear();
        QCOMPARE(reset.count(), 2);
        QVERIFY(library.references().isEmpty());
    }

    // Factors of the factory references and the user references come back;
    // a reading two references share stays shared.
    void referenceState()
    {
        ReferenceManager library;
        ReferencePtr const a = library.factoryReferences().first();
        // Both settings are moved away from the built-in state, 100 and on, so that a restore
        // which skipped either one would be noticed.
        a->setNormalizingFactor(50.0);
        a->setFactorEnabled(false);
        // The range of 400 to 700 differs from the helper's defaults, so the limits of the
        // spectrum have to survive the round trip too.
        Meter::IReadingPtr const reading = spectralReading(3.0, 400.0, 700.0);
        library.addReference(reading, QStringLiteral("first"));
        auto const second = ReferencePtr::create(QStringLiteral("second"), 20.0, reading);
        library.addReference(second);
        QByteArray const bytes = library.saveState();

        ReferenceManager restored;
        // This list keeps the old objects alive, which makes the pointer comparison after the
        // restore meaningful.
        QList<ReferencePtr> const before = restored.factoryReferences();
        QSignalSpy reset(&restored, &ReferenceManager::reset);
        QVERIFY(restored.restoreState(bytes));
        QCOMPARE(reset.count(), 1);
        ReferencePtr const restoredA = restored.factoryReferences().first();
        // Restoring replaces the built-in reference objects. Code that holds one from before must
        // fetch it again when reset arrives.
        QVERIFY(restoredA != before.first());
        QCOMPARE(restoredA->name(), QStringLiteral("Illuminant A"));
        QCOMPARE(restoredA->normalizingFactor(), 50.0);
        QVERIFY(!restoredA->isFactorEnabled());
        // A built-in reference that was left alone comes back with its usual factor.
        QCOMPARE(restored.factoryReferences().at(1)->normalizingFactor(), 100.0);

        QList<ReferencePtr> const users = restored.references();
        QCOMPARE(users.size(), 2);
        QCOMPARE(users.at(0)->name(), QStringLiteral("first"));
        // The switch is saved per reference: "first" was added without a factor and stays off,
        // "second" was created with 20 and stays on.
        QVERIFY(!users.at(0)->isFactorEnabled());
        QCOMPARE(users.at(1)->name(), QStringLiteral("second"));
        QCOMPARE(users.at(1)->normalizingFactor(), 20.0);
        QVERIFY(users.at(1)->isFactorEnabled());
        QVERIFY(qAbs(luminanceOf(users.at(1)->normalReading()) - 20.0) < 1e-9);
        QCOMPARE(*spectrumOf(users.at(0)->reading()), *spectrumOf(reading));
        // This compares pointers, not contents: both references must hold the same restored
        // reading object.
        QCOMPARE(users.at(0)->reading(), users.at(1)->reading());
    }

    void referenceStateRefused()
    {
        ReferenceManager library;
        library.addReference(spectralReading(1.0), QStringLiteral("keep"));
        QSignalSpy reset(&library, &ReferenceManager::reset);
        QByteArray const bytes = library.saveState();
        QVERIFY(!library.restoreState(QByteArray()));
        // Cuts the state after one byte, after eight, in the middle and just before the last byte,
        // so that reading fails at different depths.
        for (int size : { 1, 8, bytes.size() / 2, bytes.size() - 1 })
            QVERIFY(!library.restoreState(bytes.left(size)));
        // These bytes are a complete, readable graph, but its root is a library of another class.
        ColorProfileManager profiles;
        QVERIFY(!library.restoreState(profiles.saveState()));
        // A graph whose root is of a class nobody registered.
        QVERIFY(!library.restoreState(
            graphBytes({ SerializationInfo(nullptr, "Application::Unknown") })));
        // A refused state must leave the library as it was: no reset signal and the user's
        // reference still there. The contents may therefore be replaced only after the whole state
        // has been accepted.
        QCOMPARE(reset.count(), 0);
        QCOMPARE(library.references().size(), 1);
        QCOMPARE(library.references().first()->name(), QStringLiteral("keep"));
    }

    // A graph that names one reference twice, the library itself, another
    // library and a reading among its references: each object gets one
    // owner, and what is no reference adds nothing.
    void referenceStateCrafted()
    {
        QMap<QString, QVariant> referenceData;
        referenceData.insert(QStringLiteral("Name"), QStringLiteral("r"));
        referenceData.insert(QStringLiteral("Factor"), 0.0);
        referenceData.insert(QStringLiteral("Normalize"), true);
        // Object number 3, the reading that stands last in the record list below.
        referenceData.insert(QStringLiteral("Reading"), 3);
        QMap<QString, QVariant> factors;
        factors.insert(QStringLiteral("Illuminant B"),
                       QVariantMap({ { QStringLiteral("Factor"), 0.0 },
                                     { QStringLiteral("Normalize"), false } }));
        QMap<QString, QVariant> root;
        // Number 1 is the reference, given twice, 0 the root itself, 2 the inner library and 3 the
        // reading; the last element is a string. Only one reference may come out of these six
        // elements.
        root.insert(QStringLiteral("References"),
                    QVariantList({ 1, 1, 0, 2, 3, QStringLiteral("1") }));
        root.insert(QStringLiteral("FactoryReferenceFactors"), factors);
        QMap<QString, QVariant> inner;
        // The inner library claims the same reference, the root and itself, so the graph contains
        // cycles and a reference wanted by two libraries.
        inner.insert(QStringLiteral("References"), QVariantList({ 1, 0, 2 }));
        QMap<QString, QVariant> readingData;
        Meter::IReadingPtr const reading = spectralReading(1.0);
        reading->serialize(readingData, nullptr);

        // The order here gives the object numbers 0 to 3 used in the data above.
        QByteArray const bytes = graphBytes(
            { SerializationInfo(nullptr, "Application::ReferenceManager", root),
              SerializationInfo(nullptr, "Application::Reference", referenceData),
              SerializationInfo(nullptr, "Application::ReferenceManager", inner),
              SerializationInfo(nullptr, "Colorimeter::SpectralReading", readingData) });
        ReferenceManager library;
        QVERIFY(library.restoreState(bytes));
        QCOMPARE(library.references().size(), 1);
        ReferencePtr const reference = library.references().first();
        QCOMPARE(reference->name(), QStringLiteral("r"));
        // A user's reference takes the stored factor 0 as it stands, although setNormalizingFactor
        // would ignore it.
        QCOMPARE(reference->normalizingFactor(), 0.0);
        // "Factor" 0 keeps the built-in factor; the switch is taken.
        QCOMPARE(library.factoryReferences().at(1)->normalizingFactor(), 100.0);
        QVERIFY(!library.factoryReferences().at(1)->isFactorEnabled());
    }

    void colorProfiles()
    {
        using namespace Spectrane::StandardColorProfiles;
        // The order is part of the check, since profiles are picked by index further down.
        QList<Spectrane::ColorProfile> const expected = { ntsc1953(),
                                                          ebu(),
                                                          smpteC(),
                                                          palSecam1970(),
                                                          sRGB(),
                                                          uhdtv(),
                                                          cie1931Rgb(),
                                                          adobeWideGamutRgb(),
                                                          hdtvBt709(),
                                                          ntsc1987(),
                                                          dciP3(),
                                                          adobeRgb1998(),
                                                          dciP3D65At60Nits(),
                                                          dciP3D65At120Nits() };
        ColorProfileManager library;
        ColorProfileManager second;
        QList<Spectrane::ColorProfilePtr> const factory = library.factoryColorProfiles();
        QCOMPARE(factory.size(), 14);
        for (int i = 0; i < 14; ++i) {
            // Contents are compared through the pointers, while the last check in the loop
            // compares the pointers themselves: equal profiles, but separate objects for each
            // library.
            QCOMPARE(*factory.at(i), expected.at(i));
            QCOMPARE(*second.factoryColorProfiles().at(i), expected.at(i));
            QVERIFY(factory.at(i) != second.factoryColorProfiles().at(i));
        }
        QCOMPARE(factory.at(2)->name(), QStringLiteral("SMPTE-C"));
        QCOMPARE(factory.at(11)->name(), QStringLiteral("Adobe RGB (1998)"));
        QCOMPARE(factory.at(11)->gamma(), 2.2);
        QVERIFY(library.colorProfiles().isEmpty());

        QSignalSpy added(&library, &ColorProfileManager::colorProfileAdded);
        QSignalSpy removed(&library, &ColorProfileManager::colorProfileRemoved);
        QSignalSpy reset(&library, &ColorProfileManager::reset);
        // The copy equals a built-in profile and is still accepted, because only the same object
        // counts as a duplicate.
        auto const copy = Spectrane::ColorProfilePtr::create(*factory.first());
        QVERIFY(library.addColorProfile(copy));
        QVERIFY(!library.addColorProfile(copy));
        QVERIFY(!library.addColorProfile(Spectrane::ColorProfilePtr()));
        QCOMPARE(added.count(), 1);
        // A built-in profile cannot be removed, while the equal copy can. As with references, the
        // successful removal emits no signal.
        QVERIFY(!library.removeColorProfile(factory.first()));
        QVERIFY(library.removeColorProfile(copy));
        QCOMPARE(removed.count(), 0);
        // The list is already empty at this point, and clear emits reset all the same.
        library.clear();
        QCOMPARE(reset.count(), 1);
    }

    void colorProfileState()
    {
        ColorProfileManager library;
        auto first = Spectrane::ColorProfilePtr::create(Spectrane::StandardColorProfiles::sRGB());
        first->setName(QStringLiteral("Mine"));
        first->setDescription(QStringLiteral("my display"));
        auto second = Spectrane::ColorProfilePtr::create(QStringLiteral("Warm"), 0.6, 0.3, 0.3, 0.6,
                                                         0.15, 0.05, 0.33, 0.34, 2.4,
                                                         Spectrane::ColorProfile::Gamma);
        library.addColorProfile(first);
        library.addColorProfile(second);
        QByteArray const bytes = library.saveState();

        ColorProfileManager other;
        // This profile must be gone afterwards: restoring replaces the user's list, giving two
        // profiles and not three.
        other.addColorProfile(Spectrane::ColorProfilePtr::create());
        QList<Spectrane::ColorProfilePtr> const factory = other.factoryColorProfiles();
        QSignalSpy reset(&other, &ColorProfileManager::reset);
        QVERIFY(other.restoreState(bytes));
        QCOMPARE(reset.count(), 1);
        QList<Spectrane::ColorProfilePtr> const restored = other.colorProfiles();
        QCOMPARE(restored.size(), 2);
        QVERIFY(restored.at(0) != first && restored.at(1) != second);
        QCOMPARE(*restored.at(0), *first);
        QCOMPARE(*restored.at(1), *second);
        // The lists compare by pointer, so the built-in profiles are the same objects as before.
        // This differs from ReferenceManager, which replaces its built-in objects on restore.
        QCOMPARE(other.factoryColorProfiles(), factory);

        // Empty bytes, a state cut short by two bytes and the state of another library are all
        // refused, with no further reset and the same profile objects in place.
        QVERIFY(!other.restoreState(QByteArray()));
        QVERIFY(!other.restoreState(bytes.left(bytes.size() - 2)));
        QVERIFY(!other.restoreState(ReferenceManager().saveState()));
        QCOMPARE(reset.count(), 1);
        QCOMPARE(other.colorProfiles(), restored);

        // An element that is no map still gives a profile.
        QMap<QString, QVariant> data;
        data.insert(QStringLiteral("ColorProfiles"), QVariantList({ 42 }));
        // The call replaces the two restored profiles by a single one with default values and thus
        // an empty name. No context is needed, as profiles are stored as plain values.
        other.deserialize(data, nullptr);
        QCOMPARE(other.colorProfiles().size(), 1);
        QCOMPARE(other.colorProfiles().first()->name(), QString());
    }

    void lampData()
    {
        using Spectrane::RadiometricType;
        LightSourceManager library;
        QSignalSpy added(&library, &LightSourceManager::lampDataAdded);
        // A record with an empty spectrum is refused and not announced.
        QVERIFY(!library.addLampData(QStringLiteral("e"), Spectrane::RadiometricTypeRadiance,
                                     Spectrane::Spectrum()));
        QCOMPARE(added.count(), 0);
        auto const radiance = Colorimeter::LampDataPtr::create(
            QStringLiteral("r"), Spectrane::RadiometricTypeRadiance,
            Spectrane::Spectrum(380, 780, 5, 1.0));
        auto const irradiance = Colorimeter::LampDataPtr::create(
            QStringLiteral("i"), Spectrane::RadiometricTypeIrradiance,
            Spectrane::Spectrum(380, 780, 5, 2.0));
        QVERIFY(library.addLampData(radiance));
        QVERIFY(!library.addLampData(radiance));
        QVERIFY(library.addLampData(irradiance));
        // Passing a type filters the list, so the radiance record added before is left out.
        QCOMPARE(library.lampDataList(Spectrane::RadiometricTypeIrradiance),
                 QList<Colorimeter::LampDataPtr>({ irradiance }));

        QSignalSpy selected(&library, &LightSourceManager::selectedLampDataChanged);
        // The record holds irradiance, so selecting it for intensity is ignored and that selection
        // stays empty.
        library.setSelectedLampData(Spectrane::RadiometricTypeIntensity, irradiance);
        QVERIFY(!library.selectedLampData(Spectrane::RadiometricTypeIntensity));
        library.setSelectedLampData(Spectrane::RadiometricTypeIrradiance, irradiance);
        QCOMPARE(library.selectedLampData(Spectrane::RadiometricTypeIrradiance), irradiance);
        // Selecting per type does not emit selectedLampDataChanged, even when the selection is
        // taken.
        QCOMPARE(selected.count(), 0);

        library.clear();
        LightSourceManager empty;
        QSignalSpy emptyReset(&empty, &LightSourceManager::reset);
        // Clearing an empty light source library does nothing and emits no reset.
        empty.clear();
        QCOMPARE(emptyReset.count(), 0);
    }

    // Removing a record selected alone and for two types: the selection
    // signal once, both type entries empty, then the removal signal.
    void removingSelectedLampData()
    {
        LightSourceManager library;
        auto const lamp = Colorimeter::LampDataPtr::create(QStringLiteral("L"),
                                                           Spectrane::RadiometricTypeRadiance,
                                                           Spectrane::Spectrum(380, 780, 5, 1.0));
        library.addLampData(lamp);
        // The plain selection and the selections per type are kept separately, so the same record
        // can be held by both.
        library.setSelectedLampData(lamp);
        library.setSelectedLampData(Spectrane::RadiometricTypeRadiance, lamp);
        // A selection per type needs a record of that type: the record is
        // re-typed before it is selected for type 1 as well.
        lamp->setSpectrum(lamp->spectrum(), Spectrane::RadiometricTypeIrradiance);
        library.setSelectedLampData(Spectrane::RadiometricTypeIrradiance, lamp);
        // The type is checked only at the moment of selecting: the record now holds irradiance,
        // yet its earlier selection for radiance remains.
        QCOMPARE(library.selectedLampData(Spectrane::RadiometricTypeRadiance), lamp);
        QCOMPARE(library.selectedLampData(Spectrane::RadiometricTypeIrradiance), lamp);

        // Both handlers append to one list, so the final comparison checks the order of the
        // signals as well as their number.
        QStringList events;
        connect(&library, &LightSourceManager::selectedLampDataChanged, this,
                [&] { events.append(QStringLiteral("selected")); });
        // Listeners must already find the selections empty when the removal is announced. A failed
        // check returns from this lambda only, but then "removed" is not appended and the
        // comparison of events fails too.
        connect(&library, &LightSourceManager::lampDataRemoved, this,
                [&](Colorimeter::LampDataPtr const &removed) {
                    QCOMPARE(removed, lamp);
                    QVERIFY(!library.selectedLampData(Spectrane::RadiometricTypeRadiance));
                    QVERIFY(!library.selectedLampData(Spectrane::RadiometricTypeIrradiance));
                    events.append(QStringLiteral("removed"));
                });
        QVERIFY(library.removeLampData(lamp));
        QCOMPARE(events, QStringList({ QStringLiteral("selected"), QStringLiteral("removed") }));
        QVERIFY(!library.selectedLampData());
        QVERIFY(!library.removeLampData(lamp));
    }

    void lampDataState()
    {
        LightSourceManager library;
        // The levels 1, 2 and 3 make the records distinguishable, so a changed order would show.
        for (int i = 0; i < 3; ++i) {
            library.addLampData(QStringLiteral("L%1").arg(i), Spectrane::RadiometricTypeRadiance,
                                Spectrane::Spectrum(380, 780, 5, double(i + 1)));
        }
        Colorimeter::LampDataPtr const second = library.lampDataList().at(1);
        second->setNotes(QStringLiteral("calibrated"));
        library.setSelectedLampData(Spectrane::RadiometricTypeRadiance, second);
        // The plain selection is set as well, to show below that it does not come back with the
        // state.
        library.setSelectedLampData(second);
        // Reading an empty type's selection leaves an entry that is not saved.
        QVERIFY(!library.selectedLampData(Spectrane::RadiometricTypeFlux));
        QByteArray const bytes = library.saveState();

        LightSourceManager restored;
        // Gives the library a selection beforehand, so the check for an empty one after the
        // restore proves that it was cleared.
        restored.setSelectedLampData(Colorimeter::LampDataPtr::create());
        QSignalSpy reset(&restored, &LightSourceManager::reset);
        QSignalSpy selected(&restored, &LightSourceManager::selectedLampDataChanged);
        QVERIFY(restored.restoreState(bytes));
        QCOMPARE(reset.count(), 1);
        // Restoring announces itself by reset alone. Listeners have to read the selections again
        // on that signal, as no separate one follows.
        QCOMPARE(selected.count(), 0);
        QVERIFY(!restored.selectedLampData());
        QList<Colorimeter::LampDataPtr> const list = restored.lampDataList();
        QCOMPARE(list.size(), 3);
        for (int i = 0; i < 3; ++i) {
            QVERIFY(list.at(i) != library.lampDataList().at(i));
            QCOMPARE(*list.at(i), *library.lampDataList().at(i));
        }
        // The selection refers to the restored list's own record and not to an equal copy.
        QCOMPARE(restored.selectedLampData(Spectrane::RadiometricTypeRadiance), list.at(1));

        QVERIFY(!restored.restoreState(QByteArray()));
        QVERIFY(!restored.restoreState(bytes.left(bytes.size() - 1)));
        QVERIFY(!restored.restoreState(ColorProfileManager().saveState()));
        QCOMPARE(restored.lampDataList(), list);

        // Stored selections beyond the list or of another type are dropped.
        QMap<QString, QVariant> data;
        library.serialize(data, nullptr);
        // Type 0 names record 5 although there are only three, and type 1, irradiance, names
        // record 0, which holds radiance. Both selections must be dropped while the three records
        // are kept.
        data.insert(QStringLiteral("SelectedLampDataByType"),
                    QVariantMap({ { QStringLiteral("0"), 5 }, { QStringLiteral("1"), 0 } }));
        LightSourceManager crafted;
        crafted.deserialize(data, nullptr);
        QCOMPARE(crafted.lampDataList().size(), 3);
        QVERIFY(!crafted.selectedLampData(Spectrane::RadiometricTypeRadiance));
        QVERIFY(!crafted.selectedLampData(Spectrane::RadiometricTypeIrradiance));
    }
};

// The moc output is included after this because the Q_OBJECT class is defined in a source file,
// not in a header.
VISTREL_TEST(tst_ReferenceLibraries)
#include "tst_referencelibraries.moc"
