/*
 * Checks that a graph of objects survives being written as a list of records, each a type name
 * with its data, in which objects name one another by record index. Helper functions build such
 * graphs by hand, including ones no writer would make, and the tests restore them through a
 * SerializationContext. The context is filled either with a whole table at once, by the stream
 * operators or readObjectGraph, or record by record from a StreamedVariantMap that has to outlive
 * its use by the context. Restoring starts from one index and follows the references from there,
 * and the tests look at sharing, cycles, wrong kinds, depth and threads. Class registrations sit
 * in the factory's shared tables, so they carry over from one test to the next.
 */
#include <corvane/testing/bytesondemand.h>
#include <corvane/testing/corvanetesting.h>

#include <corvane/model/hierarchicalmeasurementsmodel.h>
#include <corvane/model/measurement.h>
#include <corvane/model/measurementproject.h>
#include <corvane/model/serializationcontext.h>
#include <corvane/serialization/serializableobjectfactory.h>
#include <corvane/serialization/streamedvariantmap.h>
#include <corvane/serialization/variantcheck.h>

#include <colorimeter/lampdata.h>
#include <colorimeter/readings.h>

#include <testsupport/testregistry.h>

#include <QColor>
#include <QDataStream>
#include <QDateTime>
#include <QHash>
#include <QTest>
#include <QThread>

#include <thread>

using namespace Application;
using namespace CorvaneTesting;

namespace {

// A persistent object that refers to one other object.
class Linked : public QObject, public virtual Core::ISerializable
{
    Q_OBJECT
    Q_INTERFACES(Core::ISerializable)

public:
    QString label;
    // Not owned: two objects may point at each other, so the test that holds them has to free each
    // one itself.
    QObject *other = nullptr;

    // The pointer itself is never stored. The context turns it into a record index, or into an
    // invalid variant when it is null, and that is what goes under "Other".
    void serialize(QMap<QString, QVariant> &data,
                   Core::ISerializationContext *context) const override
    {
        data.insert(QStringLiteral("Label"), label);
        data.insert(QStringLiteral("Other"), context->serialize(other));
    }
    void deserialize(QMap<QString, QVariant> const &data,
                     Core::ISerializationContext *context) override
    {
        label = data.value(QStringLiteral("Label")).toString();
        // In a cycle this runs while the object referred to is still being restored further up the
        // call chain. The context then has to hand back that same, half filled object, so nothing
        // here may rely on the contents of `other`.
        other = context->deserialize(data.value(QStringLiteral("Other")));
    }
};

// Has no ISerializable, so the context can note its type but has no data to ask it for.
class Plain : public QObject
{
    Q_OBJECT
};

// A persistent object that counts how often it was made.
class Counted : public QObject
{
    Q_OBJECT

public:
    Counted() { ++made; }
    // Shared by the whole class and never reset by it, so a test has to set it to zero before it
    // counts.
    static int made;
};

int Counted::made = 0;

// A constructor function of the wrong class, to be put under the name of Linked and then replaced
// by a proper registration.
QObject *makePlain()
{
    return new Plain;
}

// The form of one record in a graph. The type is a byte array and not a string, and the data may
// be empty, which leaves the restored object with its defaults.
QVariantMap serializationContextRecord(QByteArray const &type, QVariantMap const &data)
{
    return QVariantMap { { QStringLiteral("Type"), type }, { QStringLiteral("Data"), data } };
}

// A record's position in this list is the index by which other records refer to it, so inserting
// one in the middle changes what the references after it mean.
QVariant graph(QList<QVariant> const &records)
{
    return QVariantMap { { QStringLiteral("SerializationInfo"), records } };
}

QVariantMap spectralRecord()
{
    QMap<QString, QVariant> data;
    Meter::IReadingPtr const reading = kv900Reading();
    // There is no context to pass here, which is possible only because a reading's data name no
    // other record.
    dynamic_cast<Core::ISerializable *>(reading.data())->serialize(data, nullptr);
    return serializationContextRecord("Colorimeter::SpectralReading", data);
}

// The readings are record indexes, or invalid variants for empty slots. The count is stored apart
// from the list, so a caller passes the length of the list: { 0, QVariant(), 0 } goes with 3.
QVariantMap measurementRecord(QList<QVariant> const &readings, int count)
{
    return serializationContextRecord("Application::Measurement",
                                      { { QStringLiteral("Name"), QStringLiteral("m") },
                                        { QStringLiteral("MeasurementCount"), count },
                                        { QStringLiteral("Readings"), readings } });
}

// The entries go in unchecked, so a test can name text, the project itself or an index that has no
// record.
QVariantMap projectRecord(QList<QVariant> const &measurements)
{
    return serializationContextRecord("Application::MeasurementProject",
                                      { { QStringLiteral("Measurements"), measurements } });
}

// Restores record 0 as a project the way an owner does: the root is taken
// over and wrapped.
QSharedPointer<MeasurementProject> restoreProject(SerializationContext &context)
{
    QObject *root = context.deserialize(QVariant(0));
    auto *project = qobject_cast<MeasurementProject *>(root);
    // A root of another class has no owner yet and is deleted here. With no root at all the delete
    // does nothing, and in both cases the caller gets a null pointer.
    if (!project) {
        delete root;
        return QSharedPointer<MeasurementProject>();
    }
    return QSharedPointer<MeasurementProject>(project);
}

// A graph's variant form stored under "Graph" in a map, as a file holds it.
QByteArray storedGraph(QList<QVariant> const &records)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    // Qt_4_8 has the value 12, the number that the other streams set directly, so the bytes are
    // laid out alike.
    stream.setVersion(QDataStream::Qt_4_8);
    stream << QVariantMap { { QStringLiteral("Graph"), graph(records) } };
    return bytes;
}

// The keys from the outermost map inwards to the list of records, matching the nesting that
// storedGraph() writes.
QStringList const graphPath { QStringLiteral("Graph"), QStringLiteral("SerializationInfo") };

// What a restored project is made of, each object named by the order in
// which it is first met, so that shared and distinct objects show.
class GraphDescription
{
public:
    // Walks the graph depth first. A null measurement gives "-". As the second object met, a
    // measurement "m" whose outer slots share one reading gives "Application::Measurement#1 m
    // (3:r2 - r2 )": its number, its name, its count and then its slots.
    QString of(IMeasurement const *measurement)
    {
        if (!measurement)
            return QStringLiteral("-");
        QString text = QStringLiteral("%1#%2 %3 (")
                           .arg(QString::fromLatin1(measurement->metaObject()->className()))
                           .arg(id(measurement))
                           .arg(measurement->name());
        // id() has just added this visit to `seen`, so a first visit counts 1 and a later one 2 or
        // more. Stopping here keeps the walk finite should a graph contain itself.
        if (seen.count(measurement) > 1)
            return text + QStringLiteral("again)");
        if (auto const *project = qobject_cast<MeasurementProject const *>(measurement)) {
            for (IMeasurementPtr const &entry : project->measurements())
                text += of(entry.data()) + QLatin1Char(' ');
        } else if (auto const *plain = qobject_cast<Measurement const *>(measurement)) {
            text += QString::number(plain->count()) + QLatin1Char(':');
            for (Meter::IReadingPtr const &reading : plain->readings())
                text += reading ? QStringLiteral("r%1 ").arg(id(reading.data()))
                                : QStringLiteral("- ");
        }
        return text + QLatin1Char(')');
    }

private:
    // Notes the visit on each call but gives out a number only on the first: 0, then 1, and so on.
    // Pointers differ between two restored graphs while these numbers agree, which makes the texts
    // comparable.
    int id(void const *object)
    {
        seen.append(object);
        if (!ids.contains(object))
            ids.insert(object, ids.size());
        return ids.value(object);
    }

    QHash<void const *, int> ids;
    QList<void const *> seen;
};

// A project of `count` measurements, each with a reading of its own but the
// first, whose two slots hold the same reading with an empty one between.
QList<QVariant> projectOfMeasurements(int count)
{
    QList<QVariant> records;
    QList<QVariant> measurements;
    // The root is record 0, measurement i is record 1 + 2i and its reading 2 + 2i. With a count of
    // 3 the project names 1, 3 and 5, and their readings are 2, 4 and 6, so there are 2 x count +
    // 1 records.
    for (int i = 0; i < count; ++i)
        measurements.append(1 + 2 * i);
    records.append(projectRecord(measurements));
    for (int i = 0; i < count; ++i) {
        // Has to append in the order that the indexes above assume: the measurement first, its
        // reading right after. For i = 0 the slots are 2, empty, 2 with a count of 3, for i = 1
        // just 4 with a count of 1.
        records.append(measurementRecord(i == 0 ? QList<QVariant> { 2, QVariant(), 2 }
                                                : QList<QVariant> { 2 + 2 * i },
                                         i == 0 ? 3 : 1));
        records.append(spectralRecord());
    }
    return records;
}

} // namespace

class tst_SerializationContext : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Has to come before the other tests: a record whose class is not registered is restored
        // as nothing.
        registerClasses();
        SerializableObjectFactory::registerClass<Linked>();
    }

    // Covers the lookup of a stored name: a plain registration, a renamed class and a name that
    // leads nowhere.
    void factoryCreatesRegisteredAndRenamedClasses()
    {
        QByteArray const name = Linked::staticMetaObject.className();
        SerializableObjectFactory::constructors().insert(name, &makePlain);
        // Registering again has to replace the planted makePlain. If the first entry won,
        // createObject() would return a Plain and the cast below would fail.
        SerializableObjectFactory::registerClass<Linked>();
        QScopedPointer<QObject> linked(SerializableObjectFactory::createObject(name));
        QVERIFY(qobject_cast<Linked *>(linked.data()));

        SerializableObjectFactory::mapClass("Old::Linked", name);
        QScopedPointer<QObject> renamed(SerializableObjectFactory::createObject("Old::Linked"));
        QVERIFY(qobject_cast<Linked *>(renamed.data()));
        // A rename is one step and the stored name is not tried after it.
        SerializableObjectFactory::mapClass(name, "Nowhere::Class");
        QVERIFY(!SerializableObjectFactory::createObject(name));
        // The renames are shared with the other tests. Left in place, this one would keep them
        // from making a Linked by its own name.
        SerializableObjectFactory::maps().remove(name);

        QVERIFY(!SerializableObjectFactory::createObject("Nowhere::Class"));
        QCOMPARE(SerializableObjectFactory::typeName(linked.data()), name);
        // No object gives a null name, not an error.
        QVERIFY(SerializableObjectFactory::typeName(nullptr).isNull());
        QCOMPARE(SerializableObjectFactory::instance(), SerializableObjectFactory::instance());
    }

    // Writes a and b, which point at each other, and an object without data, then reads the bytes
    // back into a second context.
    void objectsAreWrittenOnceAndCyclesSurvive()
    {
        Linked a;
        Linked b;
        a.label = QStringLiteral("a");
        b.label = QStringLiteral("b");
        a.other = &b;
        b.other = &a;
        Plain plain;

        SerializationContext writer;
        // Writing a leads to b and from there back to a. That ends only because a has its index
        // before its data are written: b stores 0 for it and becomes record 1 itself.
        QCOMPARE(writer.serialize(&a), QVariant(0));
        QCOMPARE(writer.serialize(&a), QVariant(0));
        // Gets 2 because b already took 1 while a was written. The second request for a added no
        // record.
        QCOMPARE(writer.serialize(&plain), QVariant(2));
        // A null pointer becomes an invalid variant and takes up no record, so the count below
        // stays at 3.
        QVERIFY(!writer.serialize(nullptr).isValid());
        QCOMPARE(writer.count(), 3);
        QCOMPARE(writer.record(0).data.value(QStringLiteral("Other")), QVariant(1));
        QCOMPARE(writer.record(1).data.value(QStringLiteral("Other")), QVariant(0));
        QCOMPARE(writer.record(2).type, QByteArray("Plain"));
        QVERIFY(writer.record(2).data.isEmpty());

        QByteArray bytes;
        {
            QDataStream out(&bytes, QIODevice::WriteOnly);
            out.setVersion(12);
            out << writer;
        }
        QDataStream in(bytes);
        // The version is not part of the bytes, so the reader has to set the one that the writer
        // used.
        in.setVersion(12);
        SerializationContext reader;
        in >> reader;
        QCOMPARE(reader.count(), 3);
        QScopedPointer<QObject> first(reader.deserialize(QVariant(0)));
        auto *restoredA = qobject_cast<Linked *>(first.data());
        QVERIFY(restoredA);
        auto *restoredB = qobject_cast<Linked *>(restoredA->other);
        QVERIFY(restoredB);
        // Linked does not delete what it points at, so b needs an owner of its own besides the one
        // that holds a.
        QScopedPointer<QObject> second(restoredB);
        QCOMPARE(restoredB->other, restoredA);
        QCOMPARE(restoredB->label, QStringLiteral("b"));
        // The context remembers what it made: a later request returns the same object, not a
        // second copy.
        QCOMPARE(reader.deserialize(QVariant(1)), restoredB);
    }

    void referencesThatNameNoRecord_data()
    {
        QTest::addColumn<QVariant>("reference");
        QTest::newRow("invalid") << QVariant();
        QTest::newRow("minus one") << QVariant(-1);
        // The test below loads two records, so 2 is the first index past the end.
        QTest::newRow("record count") << QVariant(2);
        // 2^40 has only zeros in its low 32 bits. Cut down to an int without a range check it
        // would be 0 and name the first record.
        QTest::newRow("huge") << QVariant(qlonglong(1) << 40);
        QTest::newRow("text") << QVariant(QStringLiteral("x"));
        // This text, like 0.0 and false below, would convert to 0, which is a valid index. A
        // reference therefore has to be judged by its type before its value.
        QTest::newRow("text zero") << QVariant(QStringLiteral("0"));
        QTest::newRow("double") << QVariant(0.0);
        QTest::newRow("bool") << QVariant(false);
        QTest::newRow("list") << QVariant(QVariantList { 0 });
    }

    void referencesThatNameNoRecord()
    {
        QFETCH(QVariant, reference);
        SerializationContext context;
        graph(
            { serializationContextRecord("Linked", {}), serializationContextRecord("Linked", {}) })
            >> context;
        QCOMPARE(context.count(), 2);
        QVERIFY(!context.deserialize(reference));
        QVERIFY(!context.deserializeReading(reference));
        QVERIFY(!context.deserializeMeasurement(reference));
        // referenceIndex() looks at the variant alone and knows no record count. So 2 comes back
        // as 2 and is turned down only by the lookup, while the other rows already give -1 here.
        QCOMPARE(SerializationContext::referenceIndex(reference),
                 reference == QVariant(2) ? 2 : -1);
    }

    // A record that cannot be made does not harm its neighbours, and a variant without records
    // gives an empty context.
    void unregisteredRecordsStayEmpty()
    {
        SerializationContext context;
        graph({ serializationContextRecord("Nowhere::Class", {}),
                serializationContextRecord("Linked", { { QStringLiteral("Label"), 1 } }) })
            >> context;
        QVERIFY(!context.deserialize(QVariant(0)));
        // Asked a second time, since the first failure must not leave something behind that a
        // later request would return.
        QVERIFY(!context.deserialize(QVariant(0)));
        QScopedPointer<QObject> linked(context.deserialize(QVariant(1)));
        // The label was stored as the number 1 and comes back as text through toString().
        QCOMPARE(qobject_cast<Linked *>(linked.data())->label, QStringLiteral("1"));

        SerializationContext empty;
        // A map without the key for the records and a value that is no map at all are both taken
        // as a graph of none, without an error.
        QVariant(QVariantMap { { QStringLiteral("Other"), 1 } }) >> empty;
        QVariant(QStringLiteral("not a map")) >> empty;
        QCOMPARE(empty.count(), 0);
        QVERIFY(!empty.deserialize(QVariant(0)));
    }

    void readingsAreSharedAndKindsChecked()
    {
        SerializationContext context;
        // Record 1 names record 0 in its first and last slot, so a restored measurement has to
        // meet the reading that was already handed out.
        graph({ spectralRecord(), measurementRecord({ 0, QVariant(), 0 }, 3) }) >> context;
        Meter::IReadingPtr const first = context.deserializeReading(QVariant(0));
        QVERIFY(first);
        // Compares addresses: the context shares one reading between its callers.
        QCOMPARE(context.deserializeReading(QVariant(0)).data(), first.data());
        QCOMPARE(context.deserializeReading(QVariant(0)).data(), first.data());
        // The reading asked for as a measurement: refused, and still alive.
        QVERIFY(!context.deserializeMeasurement(QVariant(0)));
        QVERIFY(!first->isEmpty());

        // A measurement asked for as a reading is destroyed and made anew on
        // the next request.
        QVERIFY(!context.deserializeReading(QVariant(1)));
        QVERIFY(!context.record(1).object);
        // The record itself has survived the refusal, so the measurement can be built from it
        // again.
        IMeasurementPtr const measurement = context.deserializeMeasurement(QVariant(1));
        auto *restored = qobject_cast<Measurement *>(measurement.data());
        QVERIFY(restored);
        QCOMPARE(restored->count(), 3);
        QCOMPARE(restored->reading(0).data(), first.data());
        QVERIFY(!restored->reading(1));
        QCOMPARE(restored->reading(2).data(), first.data());
        QCOMPARE(context.deserializeMeasurement(QVariant(1)).data(), measurement.data());
        // Once handed out, it is never destroyed for a request of the wrong kind.
        QVERIFY(!context.deserializeReading(QVariant(1)));
        QCOMPARE(restored->name(), QStringLiteral("m"));
    }

    // A project whose "Measurements" name the project itself, by text and by
    // index, must not become its own member.
    void craftedProjectCannotContainItself()
    {
        SerializationContext context;
        // The root is record 0. Its entry "x" is no index and 0 is itself, so both stay empty,
        // while 1 and 2 are restored. Measurement 1 gets reading 3 but not itself as a reading.
        // Project 2 loses 0, which is still being restored around it, and 2, which is itself, and
        // keeps 1.
        graph({ projectRecord({ QStringLiteral("x"), 0, 1, 2 }), measurementRecord({ 3, 1 }, 2),
                projectRecord({ 0, 2, 1 }), spectralRecord() })
            >> context;
        QSharedPointer<MeasurementProject> project = restoreProject(context);
        QVERIFY(project);
        IMeasurementList const entries = project->measurements();
        // A refused entry leaves an empty slot and is not dropped, so the other entries keep their
        // positions.
        QCOMPARE(entries.size(), 4);
        QVERIFY(!entries.at(0));
        QVERIFY(!entries.at(1));
        auto *measurement = qobject_cast<Measurement *>(entries.at(2).data());
        QVERIFY(measurement);
        QVERIFY(measurement->reading(0));
        QVERIFY(!measurement->reading(1));
        auto *inner = qobject_cast<MeasurementProject *>(entries.at(3).data());
        QVERIFY(inner);
        IMeasurementList const innerEntries = inner->measurements();
        QCOMPARE(innerEntries.size(), 3);
        QVERIFY(!innerEntries.at(0));
        QVERIFY(!innerEntries.at(1));
        // Both projects name record 1 and have to share one measurement.
        QCOMPARE(innerEntries.at(2).data(), entries.at(2).data());
        for (IMeasurementPtr const &entry : entries)
            QVERIFY(entry.data() != project.data());

        // The model has to cope with the empty slots. They count as rows, 4 at the top and 3 below
        // the project in row 3, and have no children.
        HierarchicalMeasurementsModel model(project);
        QCOMPARE(model.rowCount(), 4);
        QCOMPARE(model.rowCount(model.index(3, 0)), 3);
        QCOMPARE(model.rowCount(model.index(0, 0, model.index(3, 0))), 0);
    }

    // A chain of projects, each naming the next record and the last naming none. Restoring calls
    // itself once per level, so without a bound the stored data would decide how deep the stack
    // grows.
    void nestingIsBounded()
    {
        // Has to exceed maximumDepth() for the bound to show.
        int const depth = 300;
        QList<QVariant> records;
        for (int i = 0; i < depth; ++i)
            records.append(
                projectRecord(i + 1 < depth ? QList<QVariant> { i + 1 } : QList<QVariant>()));
        SerializationContext context;
        graph(records) >> context;
        QSharedPointer<MeasurementProject> project = restoreProject(context);
        QVERIFY(project);
        int levels = 0;
        for (IMeasurementPtr level = project; level; ++levels) {
            auto *inner = qobject_cast<MeasurementProject *>(level.data());
            // Goes down by the first entry. The walk ends at a project without entries, on which
            // first() must not be called, or at the empty slot left where the bound cut the chain.
            level = inner && inner->count() ? inner->measurements().first() : IMeasurementPtr();
        }
        // More than one level proves that nested projects are restored at all. The upper limit
        // allows for the root on top of the permitted depth.
        QVERIFY(levels > 1);
        QVERIFY(levels <= SerializationContext::maximumDepth() + 1);
    }

    // Counts that announce more elements than the bytes hold are refused
    // before Qt reserves room for them.
    void announcedCountsAreChecked_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("readable");
        // Writes the head of a stored variant, a four byte type number and a null flag, and puts
        // the body behind it as given. The body need not fit the type.
        auto variantOfType = [](quint32 type, QByteArray const &body) {
            QByteArray bytes;
            QDataStream stream(&bytes, QIODevice::WriteOnly);
            stream << type << qint8(0);
            bytes.append(body);
            return bytes;
        };
        // The four byte length that Qt writes before the elements of a list or map and before the
        // bytes of a string.
        auto count = [](quint32 n) {
            QByteArray bytes;
            QDataStream(&bytes, QIODevice::WriteOnly) << n;
            return bytes;
        };
        // Read as a signed int this count is -1, and the one in the next row is the lowest int
        // there is. A check for "too large" on signed numbers would let both pass.
        QTest::newRow("list of 2^32-1") << variantOfType(9, count(0xFFFFFFFFu)) << false;
        QTest::newRow("list of 2^31") << variantOfType(9, count(0x80000000u)) << false;
        QTest::newRow("string list of 1000") << variantOfType(11, count(1000)) << false;
        QTest::newRow("map of 1000") << variantOfType(8, count(1000)) << false;
        // A string is stored as UTF-16 with its length in bytes, so 3 cannot be right even though
        // three bytes do follow.
        QTest::newRow("odd string") << variantOfType(10, count(3) + "abc") << false;
        // Sixteen bytes follow, so the type number is what gets this refused and not a lack of
        // data.
        QTest::newRow("unknown type") << variantOfType(77, QByteArray(16, 0)) << false;
        // As long as the readable colour in the next row. Only the first byte differs, 75 against
        // 1, so that byte alone decides.
        QTest::newRow("colour of specification 75")
            << variantOfType(67, QByteArray(1, 75) + QByteArray(10, 0)) << false;
        QTest::newRow("colour") << variantOfType(67, QByteArray(1, 1) + QByteArray(10, 0)) << true;
        QTest::newRow("unregistered user type")
            << variantOfType(127, count(4) + "Nope" + QByteArray(16, 0)) << false;
        // A count of zero needs no bytes after it and has to pass.
        QTest::newRow("empty list") << variantOfType(9, count(0)) << true;

        QByteArray deep;
        {
            QVariant nested = QVariantList();
            // Wraps the list in another one 100 times. The bytes are well formed, so depth is the
            // only ground for refusing them.
            for (int i = 0; i < 100; ++i)
                nested = QVariantList { nested };
            QDataStream stream(&deep, QIODevice::WriteOnly);
            stream.setVersion(12);
            stream << nested;
        }
        QTest::newRow("nested 100 deep") << deep << false;

        QByteArray everything;
        {
            QDataStream stream(&everything, QIODevice::WriteOnly);
            stream.setVersion(12);
            // One value of each kind goes into a single map, with null and invalid ones among
            // them. If the check does not know one of the types, the whole map is refused and the
            // row fails.
            stream << QVariant(QVariantMap {
                { QStringLiteral("a"),
                  QVariantList { 1, 2u, qlonglong(3), 4.5, true, QString(), QByteArray(),
                                 QVariant(), QChar('x') } },
                { QStringLiteral("b"), QStringList { QStringLiteral("x"), QString() } },
                { QStringLiteral("c"), QDateTime::currentDateTime() },
                { QStringLiteral("d"), QColor(Qt::red) },
                { QStringLiteral("e"), QVariant::fromValue<uchar>(7) },
                { QStringLiteral("f"), QVariant::fromValue<short>(-2) },
                { QStringLiteral("g"), QVariant::fromValue<signed char>(-3) },
                { QStringLiteral("h"), QVariantHash { { QStringLiteral("k"), 1 } } },
                { QStringLiteral("i"), QDate(2026, 1, 2) },
                { QStringLiteral("j"), QTime(1, 2, 3) },
                { QStringLiteral("l"), 1.5f },
                { QStringLiteral("m"), QVariant::fromValue(Colorimeter::LampData()) } });
        }
        QTest::newRow("every value the states use") << everything << true;
    }

    void announcedCountsAreChecked()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, readable);
        QByteArray stored = bytes;
        if (!readable) {
            // As a context, where a list stands for the records.
            SerializationContext context;
            QVERIFY(!readObjectGraph(stored, context));
            // A refusal must not leave part of the records behind in the context.
            QCOMPARE(context.count(), 0);
            return;
        }
        SerializationContext context;
        // The result speaks of the bytes, not of a graph: the bare colour and the empty list hold
        // no records and still count as read.
        QVERIFY(readObjectGraph(stored, context));
    }

    // Records taken from a stream as they are needed give the graph that
    // the whole table gives, however odd the table.
    void recordsFromAStreamRestoreTheSameGraph_data()
    {
        QTest::addColumn<QList<QVariant>>("records");
        QTest::newRow("measurements sharing a reading") << projectOfMeasurements(5);
        QTest::newRow("a project that names itself")
            << QList<QVariant> { projectRecord({ QStringLiteral("x"), 0, 1, 2 }),
                                 measurementRecord({ 3, 1 }, 2), projectRecord({ 0, 2, 1 }),
                                 spectralRecord() };
        // Only 0 to 2 exist here, so 7, -1 and 9 lead nowhere. Looking for 7 takes the stream to
        // its end while the project is still being restored.
        QTest::newRow("references beyond the records")
            << QList<QVariant> { projectRecord({ 1, 7, -1 }), measurementRecord({ 2, 9 }, 2),
                                 spectralRecord() };
        // The order matters. Record 2 is first asked for as a measurement and later as a reading.
        // Record 3 is first asked for as a reading, through measurement 1, and then as a
        // measurement, so it has to be made anew.
        QTest::newRow("a measurement named as a reading, a reading as a measurement")
            << QList<QVariant> { projectRecord({ 2, 1, 3 }), measurementRecord({ 3, 1 }, 2),
                                 spectralRecord(), measurementRecord({ 2 }, 1) };
        QTest::newRow("no records") << QList<QVariant>();
        // Neither way gives a project here, nor in the row before, and both descriptions are then
        // "-".
        QTest::newRow("an unregistered root")
            << QList<QVariant> { serializationContextRecord("Nowhere::Class", {}) };
        QList<QVariant> deep;
        for (int i = 0; i < 100; ++i)
            deep.append(projectRecord(i + 1 < 100 ? QList<QVariant> { i + 1 } : QList<QVariant>()));
        QTest::newRow("nesting beyond the bound") << deep;
    }

    void recordsFromAStreamRestoreTheSameGraph()
    {
        QFETCH(QList<QVariant>, records);
        QByteArray const bytes = storedGraph(records);

        QVariantMap whole;
        QVERIFY(readVariantMap(bytes, 0, whole, true));
        SerializationContext all;
        whole.value(QStringLiteral("Graph")) >> all;
        // The graph from the whole table is the yardstick for the streamed one.
        QSharedPointer<MeasurementProject> const expected = restoreProject(all);

        StreamedVariantMap stream(bytes, 0, true, nullptr, graphPath);
        SerializationContext streamed;
        streamed.readRecordsFrom(&stream);
        QSharedPointer<MeasurementProject> const project = restoreProject(streamed);
        // Each side gets a fresh description, so both number their objects from 0.
        QCOMPARE(GraphDescription().of(project.data()), GraphDescription().of(expected.data()));
        // The count includes records that the restore never asked for: the nested row stops at the
        // bound and still has to report 100.
        QCOMPARE(streamed.count(), records.size());
        // The context has to let go of the stream before finish() is called on it for the rest of
        // the map.
        streamed.readRecordsFrom(nullptr);
        QVariantMap rest;
        QVERIFY(stream.finish(rest));
        QCOMPARE(int(stream.outcome()), int(StreamedVariantMap::HandedOut));
    }

    // Restoring an object reads the records it names and no further: the
    // first measurement of a large project comes while most of the bytes
    // have not been waited for.
    void recordsAreReadAsTheyAreNeeded()
    {
        // 40 measurements make 81 records, with indexes 0 to 80.
        QByteArray const bytes = storedGraph(projectOfMeasurements(40));
        // Holds zeros and no copy of the bytes, so their real content can reach the stream only
        // through `onDemand`.
        QByteArray target(bytes.size(), '\0');
        BytesOnDemand onDemand(bytes, target);
        StreamedVariantMap stream(target, 0, true, &onDemand, graphPath);
        SerializationContext context;
        context.readRecordsFrom(&stream);
        // Asks for record 1 without restoring the project first. That takes records 0 to 2, with
        // just one of the 40 spectral readings among them.
        IMeasurementPtr const first = context.deserializeMeasurement(QVariant(1));
        auto const *measurement = qobject_cast<Measurement *>(first.data());
        QVERIFY(measurement);
        QCOMPARE(measurement->count(), 3);
        QVERIFY(measurement->reading(0));
        QCOMPARE(measurement->reading(2).data(), measurement->reading(0).data());
        // Asks for no further byte, so the result shows how far the earlier waits went.
        int const waited = onDemand.waitFor(0);
        QVERIFY2(waited < bytes.size() / 10,
                 qPrintable(QStringLiteral("%1 of %2 bytes").arg(waited).arg(bytes.size())));
        // The last index there is. Answering for it means reading on to the end, which the wait at
        // the bottom confirms.
        QVERIFY(context.hasRecord(80));
        QVERIFY(!context.hasRecord(81));
        QCOMPARE(onDemand.waitFor(0), bytes.size());
    }

    // A graph restored on a worker for this thread: its objects live here.
    void objectsMadeElsewhereMoveToTheirThread()
    {
        QByteArray const bytes = storedGraph(projectOfMeasurements(3));
        QThread *const here = QThread::currentThread();
        SerializationContext context;
        QSharedPointer<MeasurementProject> project;
        // The context and the project are declared outside the worker because they outlive it,
        // while the stream lives only inside.
        std::thread worker([&] {
            StreamedVariantMap stream(bytes, 0, true, nullptr, graphPath);
            // Comes before the first object is made, so that none is left on the worker's thread.
            // Qt lets an object be moved only from the thread it lives on, so the worker has to do
            // it.
            context.moveObjectsTo(here);
            context.readRecordsFrom(&stream);
            project = restoreProject(context);
            // Fetches the records that the restore did not need while the stream still exists. The
            // context then has to drop its pointer, because the stream ends with this function.
            context.readRemainingRecords();
            context.readRecordsFrom(nullptr);
        });
        worker.join();
        QVERIFY(project);
        QCOMPARE(project->thread(), here);
        QCOMPARE(project->count(), 3);
        for (IMeasurementPtr const &entry : project->measurements()) {
            QCOMPARE(entry->thread(), here);
            auto const *measurement = qobject_cast<Measurement *>(entry.data());
            QVERIFY(measurement);
            // The reading's interface is not a QObject, so its thread is reached by a cast across
            // to the object behind it. An empty slot would give null and fail the check.
            auto const *reading = dynamic_cast<QObject *>(measurement->reading(0).data());
            QVERIFY(reading);
            QCOMPARE(reading->thread(), here);
        }
    }

    // Made away from their thread, only measurements and readings are made:
    // another registered class is refused, its constructor never run.
    void onlyMeasurementsAndReadingsAreMadeElsewhere_data()
    {
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<bool>("made");
        QTest::addColumn<bool>("refused");
        QTest::newRow("a measurement") << QByteArray("Application::Measurement") << true << false;
        QTest::newRow("a reading") << QByteArray("Colorimeter::SpectralReading") << true << false;
        QTest::newRow("a project")
            << QByteArray("Application::MeasurementProject") << true << false;
        QTest::newRow("another class")
            << QByteArray(Counted::staticMetaObject.className()) << false << true;
        // Neither made nor refused: a name that the factory does not know is no refused class.
        QTest::newRow("an unregistered class") << QByteArray("Nowhere::Class") << false << false;
    }
    void onlyMeasurementsAndReadingsAreMadeElsewhere()
    {
        QFETCH(QByteArray, type);
        QFETCH(bool, made);
        QFETCH(bool, refused);
        SerializableObjectFactory::registerClass<Counted>();
        // The last part of each row may construct a Counted, and the count would carry over into
        // the next row.
        Counted::made = 0;
        QByteArray const bytes = storedGraph({ serializationContextRecord(type, {}) });
        StreamedVariantMap stream(bytes, 0, true, nullptr, graphPath);
        SerializationContext context;
        // Names the thread that the test is already on. The restriction therefore comes with this
        // call, not with a difference between the threads.
        context.moveObjectsTo(QThread::currentThread());
        context.readRecordsFrom(&stream);
        QScopedPointer<QObject> object(context.deserialize(QVariant(0)));
        QCOMPARE(bool(object), made);
        QCOMPARE(context.refusedAClass(), refused);
        // Would catch an object that was made first and then thrown away, which a null result
        // alone does not rule out.
        QCOMPARE(Counted::made, 0);
        context.readRecordsFrom(nullptr);

        // On its own thread the same record makes its object.
        SerializationContext here;
        graph({ serializationContextRecord(type, {}) }) >> here;
        QScopedPointer<QObject> again(here.deserialize(QVariant(0)));
        // The refused class is registered and can be made here, while the unregistered one still
        // gives nothing.
        QCOMPARE(bool(again), made || refused);
        QVERIFY(!here.refusedAClass());
    }

    void damagedBytesAreRefused()
    {
        Linked a;
        QByteArray const bytes = saveObjectGraph(&a);
        SerializationContext whole;
        QVERIFY(readObjectGraph(bytes, whole));
        QCOMPARE(whole.count(), 1);
        // Cuts the bytes to nothing, inside the leading type number, right after it, and one byte
        // short of the end. The uncut bytes were read above, so the cut is what makes these fail.
        for (int size : { 0, 1, 4, int(bytes.size()) - 1 }) {
            SerializationContext context;
            QVERIFY2(!readObjectGraph(bytes.left(size), context),
                     qPrintable(QString::number(size)));
            QCOMPARE(context.count(), 0);
        }
    }
};

// The .moc file is included after this because the classes with Q_OBJECT are defined in this
// source file, and their meta objects have to be compiled along with it.
VISTREL_TEST(tst_SerializationContext)
#include "tst_serializationcontext.moc"
