/*
 * Checks how a project and a multiple measurement keep their ordered lists, which signals they
 * send for each change, and how a project survives being written and read back. Short names stand
 * for measurements, so that list contents and signal arguments can be compared as string lists.
 * The two containers differ on removal: a project drops an object wherever it stands, while a
 * multiple measurement drops one entry for each time it is named. The serialization tests write
 * into one context, carry its records over to a second and build the copy from record 0, the root.
 */
#include <corvane/testing/corvanetesting.h>

#include <corvane/model/measurementproject.h>
#include <corvane/model/multiplemeasurements.h>
#include <corvane/model/serializationcontext.h>

#include <testsupport/testregistry.h>

#include <QDataStream>
#include <QSignalSpy>
#include <QTest>

using namespace Application;
using namespace CorvaneTesting;

namespace {

IMeasurementPtr named(QString const &name)
{
    auto m = QSharedPointer<Measurement>::create();
    m->setName(name);
    return m;
}

// A null entry shows as "-", so a gap in the list keeps its place in the comparison.
QStringList names(IMeasurementList const &list)
{
    QStringList result;
    for (IMeasurementPtr const &m : list)
        result.append(m ? m->name() : QStringLiteral("-"));
    return result;
}

// Reads the list passed as first argument of the emission at the given index. The spy must have
// recorded that emission already, as at() does not check for a missing one in release builds.
QStringList signalNames(QSignalSpy const &spy, int index = 0)
{
    return names(spy.at(index).at(0).value<IMeasurementList>());
}

// A multiple measurement whose members make it valid.
class MeasurementProjectGroup : public MultipleMeasurements
{
public:
    using MultipleMeasurements::MultipleMeasurements;
    // Valid here means holding at least one entry, whatever the entries themselves say.
    bool isValid() const override { return !measurements().isEmpty(); }
    bool isEmpty() const override { return measurements().isEmpty(); }
};

} // namespace

class tst_MeasurementProject : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { registerClasses(); }

    // A project without entries is still valid and not empty, so isEmpty() cannot be used to ask
    // whether it holds measurements; count() answers that.
    void newProject()
    {
        MeasurementProject project;
        QCOMPARE(int(project.type()), -1);
        QVERIFY(project.isValid());
        QVERIFY(!project.isEmpty());
        QCOMPARE(project.count(), 0);
        QVERIFY(qobject_cast<IMultipleMeasurements *>(&project));
    }

    void insertingKeepsOrder()
    {
        IMeasurementPtr x = named("x"), y = named("y"), z = named("z"), a = named("a"),
                        b = named("b");
        MeasurementProject project;
        project.addMeasurements({ x, y, z });
        QSignalSpy added(&project, &MeasurementProject::added);
        // The block goes in before the entry at index 1: x, y, z becomes x, a, b, y, z. One signal
        // covers the whole block and carries only the new entries.
        project.insertMeasurements({ a, b }, 1);
        QCOMPARE(names(project.measurements()), QStringList({ "x", "a", "b", "y", "z" }));
        QCOMPARE(added.count(), 1);
        QCOMPARE(signalNames(added), QStringList({ "a", "b" }));

        IMeasurementPtr c = named("c"), d = named("d"), e = named("e");
        // An index equal to the count appends, and so does -1; 0 puts the entry in front. So c and
        // then d end up last, and e first.
        project.insertMeasurement(c, project.count());
        project.insertMeasurement(d, -1);
        project.insertMeasurement(e, 0);
        QCOMPARE(names(project.measurements()),
                 QStringList({ "e", "x", "a", "b", "y", "z", "c", "d" }));
        // Adding nothing sends no signal: the count stays at 4, one for the block and three for
        // the single insertions.
        project.addMeasurements({});
        project.insertMeasurements({}, 0);
        QCOMPARE(added.count(), 4);
        QCOMPARE(project.indexOf(a), 2);
        // Lookup goes by object, and a newly made measurement is not in the list, so the answer is
        // -1.
        QCOMPARE(project.indexOf(named("q")), -1);
        QCOMPARE(project.findMeasurement(b.data()).data(), b.data());
        QVERIFY(!project.findMeasurement(nullptr));
    }

    void removingByObject()
    {
        IMeasurementPtr a = named("a"), b = named("b"), c = named("c"), q = named("q");
        MeasurementProject project;
        project.addMeasurements({ a, b, c });
        QSignalSpy removed(&project, &MeasurementProject::removed);
        // The signal lists what was removed in the order of the request, c before a, and not in
        // list order. The unknown q is left out of it.
        project.removeMeasurements({ c, a, q });
        QCOMPARE(names(project.measurements()), QStringList({ "b" }));
        QCOMPARE(removed.count(), 1);
        QCOMPARE(signalNames(removed), QStringList({ "c", "a" }));
        // A removal that finds nothing stays silent, both for a list and for a single object.
        project.removeMeasurements({ q });
        project.removeMeasurement(q);
        QCOMPARE(removed.count(), 1);

        project.clear();
        project.addMeasurements({ a, b, a });
        removed.clear();
        // Removing the first entry removes its object everywhere: a, b, a becomes b. The signal
        // still names a just once.
        project.removeFirstMeasurement();
        QCOMPARE(names(project.measurements()), QStringList({ "b" }));
        QCOMPARE(removed.count(), 1);
        QCOMPARE(signalNames(removed), QStringList({ "a" }));
        project.addMeasurement(a);
        project.addMeasurement(a);
        // The same from the other end: with b, a, a in the list, removing the last entry takes
        // both a's away.
        project.removeLastMeasurement();
        QCOMPARE(names(project.measurements()), QStringList({ "b" }));
        project.removeMeasurement(b);
        removed.clear();
        // On an empty project both calls do nothing and send no signal.
        project.removeFirstMeasurement();
        project.removeLastMeasurement();
        QCOMPARE(removed.count(), 0);
    }

    // Whether the project holds an object is answered without a walk over
    // the list; after each kind of change the answer is what the list holds
    // (counted by hand), for an object standing twice too, and for none
    // other.
    void containsWhatTheListHolds_data()
    {
        // The number picks the case in the switch of the test. The names held are listed once each
        // in the order a to e, not in list order.
        QTest::addColumn<int>("change");
        QTest::addColumn<QStringList>("held");
        QTest::newRow("added one by one") << 0 << QStringList { "a", "b", "c" };
        QTest::newRow("inserted in front, between and after")
            << 1 << QStringList { "a", "b", "c", "d" };
        QTest::newRow("added at once, one twice") << 2 << QStringList { "a", "b" };
        // The list becomes a, b, b, c: two equal entries put in by one call.
        QTest::newRow("inserted at once, between") << 3 << QStringList { "a", "b", "c" };
        QTest::newRow("removed, one of them standing twice") << 4 << QStringList { "b", "c" };
        // From a, b, a, c the first removal takes both a's and leaves b, c; the second takes c and
        // leaves b.
        QTest::newRow("first and last removed, the first standing twice")
            << 5 << QStringList { "b" };
        QTest::newRow("cleared, then one added") << 6 << QStringList { "c" };
        QTest::newRow("emptied by reading nothing back") << 7 << QStringList {};
    }
    void containsWhatTheListHolds()
    {
        QFETCH(int, change);
        QFETCH(QStringList, held);
        IMeasurementPtr a = named("a"), b = named("b"), c = named("c"), d = named("d"),
                        e = named("e");
        MeasurementProject project;
        switch (change) {
        case 0:
            project.addMeasurement(a);
            project.addMeasurement(b);
            project.addMeasurement(c);
            break;
        case 1:
            project.addMeasurement(a);
            // Front, middle and end in turn: b, a, then b, c, a, then b, c, a, d.
            project.insertMeasurement(b, 0);
            project.insertMeasurement(c, 1);
            project.insertMeasurement(d, project.count());
            break;
        case 2:
            project.addMeasurements({ a, b, a });
            break;
        case 3:
            project.addMeasurements({ a, c });
            project.insertMeasurements({ b, b }, 1);
            break;
        case 4:
            project.addMeasurements({ a, b, c, a });
            // The project does not hold d, so naming it must not disturb the answer for the
            // others.
            project.removeMeasurements({ a, d });
            break;
        case 5:
            project.addMeasurements({ a, b, a, c });
            project.removeFirstMeasurement();
            project.removeLastMeasurement();
            break;
        case 6:
            project.addMeasurements({ a, b });
            project.clear();
            project.addMeasurement(c);
            break;
        default:
            project.addMeasurements({ a, b });
            // Reading from an empty map drops the entries a and b, and the membership answers must
            // go with them. No context is needed for this, so null is passed.
            project.deserialize({}, nullptr);
            break;
        }
        QStringList found;
        // Every object is asked for, including e, which no case adds, so a wrong yes shows up as
        // well as a wrong no.
        for (IMeasurementPtr const &each : { a, b, c, d, e })
            if (project.contains(each.data()))
                found << each->name();
        QCOMPARE(found, held);
        // The answers are also held against the list itself. Sets are compared, because the list
        // may name an object twice and has its own order.
        QStringList const listed = names(project.measurements());
        QCOMPARE(QSet<QString>(found.begin(), found.end()),
                 QSet<QString>(listed.begin(), listed.end()));
        QVERIFY(!project.contains(nullptr));
    }

    void clearAnnouncesRemoval()
    {
        IMeasurementPtr a = named("a"), b = named("b");
        MeasurementProject project;
        QSignalSpy removed(&project, &MeasurementProject::removed);
        QSignalSpy cleared(&project, &MeasurementProject::cleared);
        // Clearing an empty project announces no removal.
        project.clear();
        QCOMPARE(removed.count(), 0);
        project.addMeasurements({ a, b });
        project.clear();
        // Clearing a filled project sends one removed signal with all former entries in list
        // order. The cleared signal is not sent.
        QCOMPARE(removed.count(), 1);
        QCOMPARE(signalNames(removed), QStringList({ "a", "b" }));
        QCOMPARE(project.count(), 0);
        QCOMPARE(cleared.count(), 0);
        // The list is empty again: a removal of a must not find it.
        project.removeMeasurement(a);
        QCOMPARE(removed.count(), 1);
    }

    // A direct receiver runs under the project's lock and may read it.
    void directReceiversMayRead()
    {
        MeasurementProject project;
        // Starts at -1 so that a receiver that never ran cannot pass for one that saw a count.
        // Seeing 1 shows that the entry is in the list before the signal goes out.
        int seen = -1;
        connect(&project, &MeasurementProject::added, this,
                [&](IMeasurementList const &) { seen = project.count(); });
        project.addMeasurement(named("a"));
        QCOMPARE(seen, 1);
    }

    void roundTrip()
    {
        // Both measurements share one reading object, and a stands twice with a null entry in
        // between. The copy must show the same sharing and the same gap.
        auto const reading = kv900Reading();
        auto a = measurementOf(reading, "a");
        auto b = measurementOf(reading, "b");
        MeasurementProject project;
        project.setName(QStringLiteral("Project"));
        project.addMeasurements({ a, IMeasurementPtr(), b, a });

        SerializationContext writer;
        writer.serialize(&project);
        QVariantList const references
            = writer.record(0).data.value(QStringLiteral("Measurements")).toList();
        // The entries are stored as record numbers. The project is record 0, a is 1 both times it
        // is named, the null entry is an invalid variant, and b is 3 because another record is
        // written between a and b.
        QCOMPARE(references, (QVariantList { 1, QVariant(), 3, 1 }));
        QCOMPARE(writer.record(0).data.value(QStringLiteral("MeasurementTypeId")), QVariant(-1));

        // The records pass through a plain variant, so the reader gets only what the written form
        // holds and none of the writer's objects.
        QVariant form;
        form << writer;
        SerializationContext reader;
        form >> reader;
        // The caller owns the root that deserialize returns, hence the shared pointer around it.
        QSharedPointer<MeasurementProject> copy(
            qobject_cast<MeasurementProject *>(reader.deserialize(QVariant(0))));
        QVERIFY(copy);
        QSignalSpy added(copy.data(), &MeasurementProject::added);
        QCOMPARE(copy->name(), QStringLiteral("Project"));
        IMeasurementList const entries = copy->measurements();
        QCOMPARE(names(entries), QStringList({ "a", "-", "b", "a" }));
        // Comparing addresses shows that both entries are one object again, not two equal copies.
        // The shared reading is checked in the same way below.
        QCOMPARE(entries.at(0).data(), entries.at(3).data());
        auto *first = qobject_cast<Measurement *>(entries.at(0).data());
        auto *second = qobject_cast<Measurement *>(entries.at(2).data());
        QCOMPARE(first->reading().data(), second->reading().data());

        // Reading an empty map into a filled project replaces its content with nothing and does
        // not send added.
        copy->deserialize({}, &reader);
        QCOMPARE(copy->count(), 0);
        QCOMPARE(added.count(), 0);
    }

    // The plain context resolves by its own deserialize; a measurement named
    // twice still has one owner.
    void measurementsContext()
    {
        auto a = QSharedPointer<Measurement>::create();
        a->setName(QStringLiteral("a"));
        MeasurementProject project;
        project.addMeasurements({ a, a });
        MeasurementsSerializationContext writer;
        // The result of serialize is the record number, 0 for the root. A null object gives an
        // invalid variant.
        QCOMPARE(writer.serialize(&project), QVariant(0));
        QVERIFY(!writer.serialize(nullptr).isValid());
        // This context keeps no state: what it saves is empty, and restoring from other bytes is
        // refused.
        QVERIFY(writer.saveState().isEmpty());
        QVERIFY(!writer.restoreState(QByteArray("x")));

        QByteArray bytes;
        {
            QDataStream out(&bytes, QIODevice::WriteOnly);
            // The stream version has to be the same for writing and reading, since it governs how
            // Qt lays out its types.
            out.setVersion(12);
            out << writer;
        }
        QDataStream in(bytes);
        in.setVersion(12);
        MeasurementsSerializationContext reader;
        in >> reader;
        // A number that leads to no object gives null.
        QVERIFY(!reader.deserialize(QVariant(2)));
        // The scoped pointer deletes the root at the end of the test. The project then lets go of
        // both its entries for a, which works only if they share one owner; two separate owners
        // would delete the object twice.
        QScopedPointer<QObject> root(reader.deserialize(QVariant(0)));
        auto *copy = qobject_cast<MeasurementProject *>(root.data());
        QVERIFY(copy);
        QCOMPARE(names(copy->measurements()), QStringList({ "a", "a" }));
        QCOMPARE(copy->measurements().at(0).data(), copy->measurements().at(1).data());
    }

    void multipleMeasurements()
    {
        IMeasurementPtr a = named("a"), b = named("b"), c = named("c");
        MeasurementProjectGroup group({ a, b });
        QCOMPARE(int(group.type()), 100);
        QVERIFY(qobject_cast<IMultipleMeasurements *>(&group));
        QSignalSpy added(&group, &MultipleMeasurements::added);
        QSignalSpy removed(&group, &MultipleMeasurements::removed);
        group.addMeasurements({});
        QCOMPARE(added.count(), 0);
        // New entries go to the end even if the object is already there: a, b becomes a, b, c, a.
        group.addMeasurements({ c, a });
        QCOMPARE(signalNames(added), QStringList({ "c", "a" }));

        // Removing a single object sends removed even if it is not in the list, unlike the same
        // call on a project.
        group.removeMeasurement(named("q"));
        QCOMPARE(removed.count(), 1);
        QCOMPARE(names(group.measurements()), QStringList({ "a", "b", "c", "a" }));
        // Only the first of the two a's goes, and the one at the end stays.
        group.removeMeasurement(a);
        QCOMPARE(names(group.measurements()), QStringList({ "b", "c", "a" }));

        removed.clear();
        // The list form stays silent when none of the named objects is there, unlike the single
        // form above.
        group.removeMeasurements({ named("q") });
        QCOMPARE(removed.count(), 0);
        // Named more often than it stands: removes what is there and stops.
        group.removeMeasurements({ a, a, a, b });
        QCOMPARE(removed.count(), 1);
        // The signal repeats the request as it was made: three times a, though only one a was left
        // to remove.
        QCOMPARE(signalNames(removed), QStringList({ "a", "a", "a", "b" }));
        QCOMPARE(names(group.measurements()), QStringList({ "c" }));
    }
};

VISTREL_TEST(tst_MeasurementProject)
#include "tst_measurementproject.moc"
