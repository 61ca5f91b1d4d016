/*
 * Drives single measurement types through their life: readings are offered, slots fill, the
 * current index moves, and a complete set of slots becomes a measurement in the workspace's
 * project. A workspace built on a TestApplication can name and store measurements; one built on
 * null cannot, which suits tests that look only at the slots. Signal spies check that accepted
 * changes are announced and refused ones are not. The state tests run saveState and restoreState
 * against good, foreign and damaged bytes and check that a refusal leaves the slots and the index
 * as they were.
 */
#include <corvane/testing/corvanetesting.h>

#include <corvane/measurementtypes/measurementtype.h>
#include <corvane/measurementtypes/measurementtypefactory.h>
#include <corvane/model/serializationcontext.h>

#include <colorimeter/readings.h>
#include <spectrane/colorimetry/tristimulus.h>

#include <testsupport/testregistry.h>

#include <QDataStream>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

using namespace Application;
using namespace CorvaneTesting;

class tst_MeasurementType : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { registerClasses(); }

    void newType()
    {
        // The base class alone has one empty slot and makes no measurement; the null from
        // createMeasurement is its normal answer.
        MeasurementType type;
        QCOMPARE(type.readings().size(), 1);
        QCOMPARE(type.currentIndex(), 0);
        // A lone slot is named without a number. With three slots the number is the slot index
        // plus one, so slot 2 is Sample 3.
        QCOMPARE(type.measurementName(0), QStringLiteral("Sample"));
        QVERIFY(type.measurementName(1).isEmpty());
        QVERIFY(!type.containsMeasurement());
        QVERIFY(!type.hasReadings());
        QVERIFY(type.name().isEmpty());
        QVERIFY(!type.createMeasurement());
        QVERIFY(type.formulas().isEmpty());

        SlotsType three(3);
        QCOMPARE(three.measurementName(2), QStringLiteral("Sample 3"));
        QCOMPARE(three.measurementName(1), QStringLiteral("Sample 2"));
        // Slots outside 0 to 2 have an empty name rather than failing.
        QVERIFY(three.measurementName(3).isEmpty());
        QVERIFY(three.measurementName(-1).isEmpty());
        QCOMPARE(three.name(), QStringLiteral("&Standard"));
    }

    void acceptedReadings_data()
    {
        QTest::addColumn<Meter::IReadingPtr>("reading");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("spectral") << kv900Reading(KV900Mode::Spectral) << true;
        QTest::newRow("tristimulus") << kv900Reading(KV900Mode::Tristimulus) << true;
        // A temporal reading comes from the same meter helper as the two rows above but is refused
        // for its mode.
        QTest::newRow("temporal") << kv900Reading(KV900Mode::Temporal) << false;
        QTest::newRow("none") << Meter::IReadingPtr() << false;
        // Its values decide here, not its class: a default Tristimulus is refused, although
        // TristimulusReading objects with real values are accepted.
        QTest::newRow("all zero") << Meter::IReadingPtr(new Colorimeter::TristimulusReading(
            Spectrane::Tristimulus(), Spectrane::CIE1931_2Degree, QDateTime::currentDateTime()))
                                  << false;
    }

    void acceptedReadings()
    {
        QFETCH(Meter::IReadingPtr, reading);
        QFETCH(bool, accepted);
        MeasurementType type;
        QSignalSpy changed(&type, &MeasurementType::readingChanged);
        // The check and the store must agree: what isValidReading refuses, setReading refuses too,
        // leaving the slot empty and sending no signal.
        QCOMPARE(type.isValidReading(reading), accepted);
        QCOMPARE(type.setReading(reading), accepted);
        QCOMPARE(type.hasReading(0), accepted);
        QCOMPARE(changed.count(), accepted ? 1 : 0);
        // A type with one slot has no slot 1, so even an acceptable reading is refused there.
        QVERIFY(!type.setReading(1, kv900Reading()));
    }

    // Readings 1 and 2 move the index, 3 completes a measurement, 4 replaces
    // the last slot and completes another.
    void slotsFillInOrder()
    {
        TestApplication application;
        TestWorkspace workspace(&application);
        SlotsType type(3, 5);
        QSignalSpy index(&type, &MeasurementType::indexChanged);
        QVERIFY(type.addReading(kv900Reading(), workspace));
        QCOMPARE(type.currentIndex(), 1);
        QVERIFY(type.addReading(kv900Reading(), workspace));
        QCOMPARE(type.currentIndex(), 2);
        // Two of three slots are filled, so nothing has been made yet.
        QCOMPARE(workspace.project()->count(), 0);
        Meter::IReadingPtr const third = kv900Reading();
        QVERIFY(type.addReading(third, workspace));
        QCOMPARE(workspace.project()->count(), 1);
        // With no empty slot left the index stays on the last slot, and the next reading
        // overwrites that one.
        QCOMPARE(type.currentIndex(), 2);
        Meter::IReadingPtr const fourth = kv900Reading(KV900Mode::Spectral, 6500);
        QVERIFY(type.addReading(fourth, workspace));
        QCOMPARE(workspace.project()->count(), 2);
        // Pointers are compared, so it must be the very same reading and not an equal one.
        QCOMPARE(type.reading(2).data(), fourth.data());
        QCOMPARE(index.count(), 2);
        // All slots are full at this point, but a refused reading must not produce another
        // measurement from the old ones.
        QVERIFY(!type.addReading(kv900Reading(KV900Mode::Temporal), workspace));
        QCOMPARE(workspace.project()->count(), 2);

        IMeasurementList const added = workspace.project()->measurements();
        QCOMPARE(added.at(0)->name(), QStringLiteral("M1"));
        QCOMPARE(added.at(1)->name(), QStringLiteral("M2"));
        QCOMPARE(int(added.at(0)->type()), 5);
        auto *second = qobject_cast<Measurement *>(added.at(1).data());
        // The second measurement carries the replacement, since it was made after slot 2 was
        // overwritten.
        QCOMPARE(second->reading(2).data(), fourth.data());
        // Without an argument the name is that of the current slot, here index 2.
        QCOMPARE(type.measurementName(), QStringLiteral("Sample 3"));
    }

    void measurementsNeedAManager()
    {
        // This workspace has no application behind it and therefore no manager. The reading is
        // accepted and a measurement is created, but it does not reach the project.
        TestWorkspace orphan(nullptr);
        SlotsType type;
        QVERIFY(type.addReading(kv900Reading(), orphan));
        QCOMPARE(type.created, 1);
        QCOMPARE(orphan.project()->count(), 0);
    }

    void nextIndexGoesBackToAnEmptySlot()
    {
        SlotsType type(3);
        // Starts at the last slot: once it is filled, the search for an empty slot has to wrap
        // round to slot 0.
        type.setCurrentIndex(2);
        TestWorkspace workspace(nullptr);
        QVERIFY(type.addReading(kv900Reading(), workspace));
        QCOMPARE(type.currentIndex(), 0);
        // Both 7 and -1 lie outside the three slots and are ignored, not clamped.
        type.setCurrentIndex(7);
        type.setCurrentIndex(-1);
        QCOMPARE(type.currentIndex(), 0);
    }

    void slotCount()
    {
        // This type has a fixed number of slots, so asking for 5 keeps 2 and stays silent.
        // Clearing slots that are already empty is silent as well.
        SlotsType plain(2);
        QSignalSpy changed(&plain, &MeasurementType::changed);
        plain.setMeasurementCount(5);
        QCOMPARE(plain.measurementCount(), 2);
        QCOMPARE(plain.readings().size(), 2);
        plain.clearReadings();
        QCOMPARE(changed.count(), 0);

        ChoiceType choice;
        QSignalSpy choiceChanged(&choice, &MeasurementType::changed);
        choice.setMeasurementCount(3);
        QCOMPARE(choice.measurementCount(), 3);
        QCOMPARE(choice.readings().size(), 3);
        // The choice type takes 3 but not 5, and the refused count adds no signal.
        choice.setMeasurementCount(5);
        QCOMPARE(choice.measurementCount(), 3);
        QCOMPARE(choiceChanged.count(), 1);
        choice.setReading(1, kv900Reading());
        choice.clearReadings();
        QCOMPARE(choiceChanged.count(), 2);
        QVERIFY(!choice.hasReadings());
        // Clearing empties the slots without removing them.
        QCOMPARE(choice.readings().size(), 3);

        // Fewer slots than the current one: the current slot becomes the
        // last, and the next reading is taken there, not refused.
        choice.setCurrentIndex(2);
        QSignalSpy moved(&choice, &MeasurementType::indexChanged);
        choice.setMeasurementCount(2);
        QCOMPARE(choice.currentIndex(), 1);
        QCOMPARE(moved.count(), 1);
        TestWorkspace workspace(nullptr);
        QVERIFY(choice.addReading(kv900Reading(), workspace));
        QVERIFY(choice.hasReading(1));
    }

    void stateRoundTrip()
    {
        ChoiceType saved;
        saved.setMeasurementCount(3);
        // One reading goes into slots 0 and 2 and slot 1 stays empty, so the round trip has to
        // keep both the gap and the sharing.
        Meter::IReadingPtr const reading = kv900Reading();
        saved.setReading(0, reading);
        saved.setReading(2, reading);
        saved.setCurrentIndex(2);
        QByteArray const bytes = saved.saveState();

        ChoiceType restored;
        QSignalSpy changed(&restored, &MeasurementType::changed);
        QVERIFY(restored.restoreState(bytes));
        QCOMPARE(restored.measurementCount(), 3);
        QCOMPARE(restored.currentIndex(), 2);
        QVERIFY(restored.hasReading(0));
        QVERIFY(!restored.hasReading(1));
        // Both slots point to one object again: the reading was not restored as two separate
        // copies.
        QCOMPARE(restored.reading(0).data(), restored.reading(2).data());
        QVERIFY(changed.count() >= 1);
    }

    // The saved index 3 does not exist among the two slots of the receiver. Its index stays at 0
    // and its slot count is unchanged.
    void restoredIndexBeyondTheSlotsIsIgnored()
    {
        SlotsType wide(4);
        wide.setCurrentIndex(3);
        SlotsType narrow(2);
        narrow.restoreState(wide.saveState());
        QCOMPARE(narrow.currentIndex(), 0);
        QCOMPARE(narrow.readings().size(), 2);
    }

    void damagedStatesChangeNothing_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        SlotsType other(1);
        QByteArray const good = other.saveState();
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("truncated") << good.left(good.size() / 2);
        // A well-formed state of another class: the bytes can be read, but the class does not fit
        // the receiver.
        QTest::newRow("another kind") << ChoiceType().saveState();

        QByteArray unknown;
        {
            QDataStream stream(&unknown, QIODevice::WriteOnly);
            stream.setVersion(12);
            // The map is wrapped in a variant here, unlike the bare map of the manager's state.
            // The entry is well formed except that it names a class nobody registered.
            stream << QVariant(
                QVariantMap { { QStringLiteral("SerializationInfo"),
                                QVariantList { QVariantMap {
                                    { QStringLiteral("Type"), QByteArray("Nowhere::Type") },
                                    { QStringLiteral("Data"), QVariantMap() } } } } });
        }
        QTest::newRow("unregistered class") << unknown;
        // The length is given because the text starts with zero bytes, where the constructor
        // without a length would stop.
        QTest::newRow("garbage") << QByteArray("\x00\x00\x00\x08garbage!", 12);
    }

    void damagedStatesChangeNothing()
    {
        QFETCH(QByteArray, bytes);
        SlotsType type(2);
        // A filled slot and an index other than 0 make a loss visible. The spy is set up
        // afterwards, so it sees only what restoreState sends.
        type.setReading(0, kv900Reading());
        type.setCurrentIndex(1);
        QSignalSpy changed(&type, &MeasurementType::changed);
        QVERIFY(!type.restoreState(bytes));
        QCOMPARE(changed.count(), 0);
        QVERIFY(type.hasReading(0));
        QCOMPARE(type.currentIndex(), 1);
    }

    // The guarded pointers turn null when the factory is deleted, which proves that it deletes its
    // types. Until then it lists them in the order they were given.
    void factoryOwnsItsTypes()
    {
        QPointer<MeasurementType> a = new SlotsType(1, 1);
        QPointer<MeasurementType> b = new SlotsType(1, 2);
        QPointer<MeasurementType> c = new SlotsType(1, 3);
        auto *factory = new TestFactory({ a, b, c });
        QCOMPARE(factory->types(), (QList<MeasurementType *> { a, b, c }));
        delete factory;
        QVERIFY(!a && !b && !c);
    }
};

VISTREL_TEST(tst_MeasurementType)
#include "tst_measurementtype.moc"
