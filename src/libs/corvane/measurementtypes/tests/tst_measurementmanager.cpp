/*
 * Exercises the manager from outside: it christens measurements, lets factories bring and take
 * measurement types, and passes saved states back in. Each test builds its own TestApplication and
 * takes the manager from it, so the numbering, the prefix and the registered types of one test do
 * not reach the next. The current type is followed through the getter and through a spy on
 * measurementTypeChanged, because a change must be announced once and a call without effect must
 * stay silent. States are treated as data-stream bytes holding a variant map, which lets the tests
 * read, shorten and compose them.
 */
#include <corvane/testing/corvanetesting.h>

#include <corvane/measurementtypes/measurementmanager.h>
#include <corvane/model/measurementcolormap.h>

#include <testsupport/testregistry.h>

#include <QDataStream>
#include <QPointer>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

#include <atomic>
#include <thread>

using namespace Application;
using namespace CorvaneTesting;

namespace {

// Encodes a map in the layout that saveState produces, so a test can compose a state by hand. The
// stream version has to be the one used when a saved state is read back in stateRoundTrip.
QByteArray stateOf(QVariantMap const &map)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(12);
    stream << map;
    return bytes;
}

// The type that emission number index of measurementTypeChanged carried; null when the signal
// announced that no type is current.
MeasurementType *typeArg(QSignalSpy const &spy, int index)
{
    return spy.at(index).at(0).value<MeasurementType *>();
}

} // namespace

class tst_MeasurementManager : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { registerClasses(); }

    // Named or not, every christening takes the next number and its colour.
    void christening()
    {
        TestApplication application;
        MeasurementManager *manager = application.measurementManager();
        QCOMPARE(manager->parent(), &application);
        QStringList names;
        QList<QRgb> colors;
        // The third name is given, yet it uses up number 3: the unnamed one after it becomes M4,
        // not M3. The colours advance in the same step, so the third colour belongs to Ref.
        for (QString const &given : { QString(), QString(), QStringLiteral("Ref"), QString() }) {
            Measurement m;
            manager->christenMeasurement(m, given);
            names.append(m.name());
            colors.append(m.color().rgba());
        }
        QCOMPARE(names, QStringList({ "M1", "M2", "Ref", "M4" }));
        QCOMPARE(colors, (QList<QRgb> { 0xFF4B0082, 0xFFFFD700, 0xFFFF1493, 0xFF008000 }));

        manager->setMeasurementNamePrefix(QStringLiteral("Lamp"));
        Measurement next;
        manager->christenMeasurement(next, QString());
        // A new prefix does not restart the count: four christenings came before, so this is
        // number 5.
        QCOMPARE(next.name(), QStringLiteral("Lamp5"));
        // Indexes count from zero and names from one. Lamp5 had index 4, this call returns index 5
        // and uses it up, and the next christening gets index 6, hence the 7 in its name.
        QCOMPARE(manager->nextMeasurementIndex(), qint64(5));
        // Text the user typed is not a place for the number (the sixth
        // index went to the call above).
        manager->setMeasurementNamePrefix(QStringLiteral("50%1 grey %2-"));
        Measurement typed;
        manager->christenMeasurement(typed, QString());
        QCOMPARE(typed.name(), QStringLiteral("50%1 grey %2-7"));
        manager->resetIndexCounter();
        QCOMPARE(manager->nextMeasurementIndex(), qint64(0));
        QVERIFY(!manager->createMeasurement("Application::Measurement"));
        QCOMPARE(manager->property("colorMap").value<MeasurementColorMap *>(), manager->colorMap());
    }

    // The capture thread christens while the main thread changes the prefix.
    void christeningOnAnotherThread()
    {
        // The names list has no lock: the worker alone appends to it, and the main thread reads it
        // only after the join.
        TestApplication application;
        MeasurementManager *manager = application.measurementManager();
        int const count = 500;
        QStringList names;
        std::atomic<bool> finished(false);
        std::thread worker([&] {
            for (int i = 0; i < count; ++i) {
                Measurement m;
                manager->christenMeasurement(m, QString());
                names.append(m.name());
            }
            finished = true;
        });
        // Keeps changing the prefix for as long as the worker christens, so the two overlap. The
        // flag is atomic because both threads use it without a lock.
        for (int i = 0; !finished; ++i)
            manager->setMeasurementNamePrefix(i % 2 ? QStringLiteral("A") : QStringLiteral("B"));
        worker.join();
        // Both prefixes are one character long, so mid(1) leaves just the number. A set drops
        // duplicates: 500 entries mean that no number was given twice.
        QSet<int> numbers;
        for (QString const &name : qAsConst(names))
            numbers.insert(name.mid(1).toInt());
        QCOMPARE(numbers.size(), count);
        QVERIFY(numbers.contains(1) && numbers.contains(count));
    }

    // Follows the current type while two factories arrive and leave. The second factory lives on
    // the heap because the test deletes it halfway.
    void registration()
    {
        TestApplication application;
        MeasurementManager *manager = application.measurementManager();
        QSignalSpy changed(manager, &MeasurementManager::measurementTypeChanged);
        auto *standard = new SlotsType(1, 0, QStringLiteral("&Standard"));
        auto *contrast = new SlotsType(2, 6, QStringLiteral("&Contrast"));
        TestFactory first({ standard, contrast });
        auto *second = new TestFactory({ new SlotsType(1, 9, QStringLiteral("&Other")) });
        // Becomes null by itself when the type is destroyed, which shows below who deletes it.
        QPointer<MeasurementType> other = second->types().first();

        // The test object is no factory: registering it is ignored and announces nothing.
        manager->registerMeasurementTypeFactory(this);
        QCOMPARE(changed.count(), 0);
        // With no current type yet, the first type of the arriving factory becomes current; the
        // second factory below finds one in place and leaves it.
        manager->registerMeasurementTypeFactory(&first);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(typeArg(changed, 0), standard);
        manager->registerMeasurementTypeFactory(second);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(manager->measurementTypes(),
                 (QList<MeasurementType *> { standard, contrast, other.data() }));
        QCOMPARE(manager->measurementType(6), contrast);
        QVERIFY(!manager->measurementType(42));

        // Id 0 is already current, so the signal count stays at 1.
        manager->setMeasurementType(0);
        QCOMPARE(changed.count(), 1);
        // An unknown id is not ignored: it clears the current type and announces null.
        manager->setMeasurementType(42);
        QCOMPARE(changed.count(), 2);
        QVERIFY(!typeArg(changed, 1));
        manager->setMeasurementType(9);
        QCOMPARE(manager->measurementType(), other.data());

        // The current type's factory goes: the next factory's first type.
        manager->unregisterMeasurementTypeFactory(second);
        QCOMPARE(manager->measurementType(), standard);
        // Unregistering left the types alive; deleting the factory destroys them.
        delete second;
        QVERIFY(!other);

        // The last factory goes: no current type is left behind.
        manager->unregisterMeasurementTypeFactory(&first);
        QVERIFY(manager->measurementTypes().isEmpty());
        QVERIFY(!manager->measurementType());
        QVERIFY(!typeArg(changed, changed.count() - 1));
        // Capturing without a current type has to return quietly.
        manager->capture();
    }

    // The factory is deleted without being unregistered first. The manager must then drop its
    // types from the list, from the lookup by id and from the current type, or it would keep
    // dangling pointers.
    void currentTypeIsNeverADestroyedOne()
    {
        TestApplication application;
        MeasurementManager *manager = application.measurementManager();
        auto *factory = new TestFactory({ new SlotsType(1, 3) });
        manager->registerMeasurementTypeFactory(factory);
        QVERIFY(manager->measurementType());
        delete factory;
        QVERIFY(!manager->measurementType());
        QVERIFY(!manager->measurementType(3));
        QVERIFY(manager->measurementTypes().isEmpty());
        manager->capture();
    }

    // Saves, changes everything that was saved, then restores, so the old values can only come
    // from the bytes. The slot count 4 shows that the state of the types travels with that of the
    // manager.
    void stateRoundTrip()
    {
        TestApplication application;
        MeasurementManager *manager = application.measurementManager();
        auto *standard = new SlotsType(1, 0, QStringLiteral("&Standard"));
        auto *choice = new ChoiceType;
        TestFactory factory({ standard, choice });
        manager->registerMeasurementTypeFactory(&factory);
        choice->setMeasurementCount(4);
        manager->setMeasurementType(7);
        manager->setMeasurementNamePrefix(QStringLiteral("S"));
        QByteArray const bytes = manager->saveState();

        choice->setMeasurementCount(1);
        manager->setMeasurementType(0);
        manager->setMeasurementNamePrefix(QStringLiteral("M"));
        QVERIFY(manager->restoreState(bytes));
        QCOMPARE(manager->measurementType(), choice);
        QCOMPARE(choice->measurementCount(), 4);
        QCOMPARE(manager->measurementNamePrefix(), QStringLiteral("S"));

        // Without a current type the key is left out of the state. Restoring such a state makes
        // the first registered type current instead of leaving none.
        manager->setMeasurementType(nullptr);
        QByteArray const withoutCurrent = manager->saveState();
        QDataStream stream(withoutCurrent);
        stream.setVersion(12);
        QVariantMap state;
        stream >> state;
        QVERIFY(!state.contains(QStringLiteral("CurrentMeasurementTypeId")));
        QVERIFY(manager->restoreState(withoutCurrent));
        QCOMPARE(manager->measurementType(), standard);

        // A state may lack entries: this one says nothing about the types' own states, so the
        // choice type keeps its 4 slots while id 7 still makes it current.
        QVERIFY(
            manager->restoreState(stateOf({ { QStringLiteral("MeasurementNamePrefix"), QString() },
                                            { QStringLiteral("CurrentMeasurementTypeId"), 7 } })));
        QCOMPARE(manager->measurementNamePrefix(), QStringLiteral("M"));
        QCOMPARE(choice->measurementCount(), 4);
        QCOMPARE(manager->measurementType(), choice);
    }

    void damagedStatesChangeNothing()
    {
        TestApplication application;
        MeasurementManager *manager = application.measurementManager();
        TestFactory factory({ new SlotsType(1, 0), new SlotsType(1, 2, QStringLiteral("&Two")) });
        manager->registerMeasurementTypeFactory(&factory);
        manager->setMeasurementType(2);
        manager->setMeasurementNamePrefix(QStringLiteral("P"));
        QByteArray const good = manager->saveState();
        QSignalSpy changed(manager, &MeasurementManager::measurementTypeChanged);
        // No bytes at all, a good state short of its last three bytes, and four bytes, the size of
        // a map's entry count with no entries behind it. The cut state begins correctly, so
        // success can be judged only after the whole map was read.
        for (QByteArray const &bytes :
             { QByteArray(), good.left(good.size() - 3), QByteArray("\xff\xff\xff\x7f", 4) }) {
            QVERIFY(!manager->restoreState(bytes));
            QCOMPARE(manager->measurementType()->id(), MeasurementTypeId(2));
            QCOMPARE(manager->measurementNamePrefix(), QStringLiteral("P"));
        }
        // A refused state must not even pass through another current type on the way.
        QCOMPARE(changed.count(), 0);
    }
};

VISTREL_TEST(tst_MeasurementManager)
#include "tst_measurementmanager.moc"
