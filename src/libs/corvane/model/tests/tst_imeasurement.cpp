/*
 * Checks the parts of a measurement that need no readings: its defaults, its setters, its name and
 * notes, and the map it is written to and read back from. A change is seen on two paths, the
 * measurement's own signal and the announcer shared by all measurements, and spies on both count
 * what arrives. Each spy is made after the set-up it must not count. Maps pass straight from one
 * measurement to another with a null context, and a table of rows drives the tests where many
 * inputs share one rule.
 */
#include <corvane/metatypes.h>
#include <corvane/model/imeasurement.h>
#include <corvane/model/measurementchanges.h>

#include <testsupport/testregistry.h>

#include <QMetaType>
#include <QSignalSpy>
#include <QTest>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

using namespace Application;

namespace {

// The two overrides answer with constants, so what the tests observe comes from the base class
// alone.
class PlainMeasurement : public IMeasurement
{
public:
    // Tests that read a type back pass an id of their own, so that an id taken from the data can
    // be told from the one given here.
    explicit PlainMeasurement(MeasurementTypeId type = StandardMeasurementTypeId)
        : IMeasurement(type)
    { }
    bool isValid() const override { return true; }
    bool isEmpty() const override { return false; }
};

} // namespace

// Qt Test runs each private slot as a test. A slot ending in _data runs first and fills the table,
// and its partner then runs once for each row. Because Q_OBJECT stands in a source file, the moc
// output has to be included after the class.
class tst_IMeasurement : public QObject
{
    Q_OBJECT

private slots:
    void newMeasurement()
    {
        PlainMeasurement m(static_cast<MeasurementTypeId>(7));
        QCOMPARE(int(m.type()), 7);
        QVERIFY(m.isVisible());
        QVERIFY(m.markForExport());
        QCOMPARE(m.color(), QColor(Qt::red));
        QVERIFY(m.name().isEmpty());
        QVERIFY(m.description().isEmpty());
        QVERIFY(!m.hasVoiceMemo());
    }

    void settersSignalOnlyOnChange()
    {
        PlainMeasurement m;
        QSignalSpy changed(&m, &IMeasurement::changed);
        // These five calls hand in what a new measurement already holds, so each setter has to
        // compare before it signals.
        m.setName(QString());
        m.setColor(Qt::red);
        m.setVisible(true);
        m.setMarkForExport(true);
        m.setVoiceMemo(QByteArray());
        QCOMPARE(changed.count(), 0);
        // Six calls give five signals: name, colour, export mark, visibility and memo count once
        // each, and the second setMarkForExport(false) finds the mark already gone.
        m.setName(QStringLiteral("M1"));
        m.setColor(Qt::blue);
        m.setMarkForExport(false);
        m.setMarkForExport(false);
        m.setVisible(false);
        m.setVoiceMemo(QByteArray(1, 'x'));
        QCOMPARE(changed.count(), 5);
        QVERIFY(m.hasVoiceMemo());
        QVERIFY(!m.markForExport());
        QVERIFY(!m.isVisible());
        // The description is stored without a signal, so the count stays at 5. Code that shows a
        // description can't wait for changed to learn of a new one.
        m.setDescription(QStringLiteral("quiet"));
        QCOMPARE(changed.count(), 5);
        QCOMPARE(m.description(), QStringLiteral("quiet"));
    }

    // Every change the measurement signals is announced once more, with the
    // measurement, to those that follow all measurements at once; what
    // changes nothing announces nothing.
    void changesAreAnnounced_data()
    {
        // The number picks a case of the switch in the test; announced is the count expected from
        // both the measurement's own signal and the shared one.
        QTest::addColumn<int>("edit");
        QTest::addColumn<int>("announced");
        QTest::newRow("renamed") << 0 << 1;
        // A new measurement has a null name, so setting a null name changes nothing.
        QTest::newRow("same name") << 1 << 0;
        QTest::newRow("recoloured") << 2 << 1;
        QTest::newRow("hidden") << 3 << 1;
        QTest::newRow("export mark removed") << 4 << 1;
        QTest::newRow("voice note") << 5 << 1;
        QTest::newRow("description") << 6 << 0;
        // Edit 7 has no case of its own and lands in the default branch. Reading a whole map back
        // counts as one change, however many values it holds.
        QTest::newRow("read back") << 7 << 1;
    }
    void changesAreAnnounced()
    {
        QFETCH(int, edit);
        QFETCH(int, announced);
        PlainMeasurement m;
        PlainMeasurement other;
        // The shared announcer reports this measurement too. The rename comes before the spies
        // exist, or each row would count one announcement too many.
        other.setName(QStringLiteral("other"));
        QSignalSpy changed(&m, &IMeasurement::changed);
        QSignalSpy announcements(MeasurementChanges::instance(), &MeasurementChanges::changed);
        // A spy that failed to connect would also count 0, and the rows that expect no
        // announcement would then pass without testing anything.
        QVERIFY(announcements.isValid());
        switch (edit) {
        case 0:
            m.setName(QStringLiteral("M1"));
            break;
        case 1:
            m.setName(QString());
            break;
        case 2:
            m.setColor(Qt::blue);
            break;
        case 3:
            m.setVisible(false);
            break;
        case 4:
            m.setMarkForExport(false);
            break;
        case 5:
            m.setVoiceMemo(QByteArray("RIFF"));
            break;
        case 6:
            m.setDescription(QStringLiteral("quiet"));
            break;
        default: {
            QMap<QString, QVariant> data;
            other.serialize(data, nullptr);
            m.deserialize(data, nullptr);
        }
        }
        QCOMPARE(changed.count(), announced);
        QCOMPARE(announcements.count(), announced);
        // The announcer has one signal for all measurements, so its argument is the only way a
        // listener learns which one changed.
        for (QList<QVariant> const &announcement : qAsConst(announcements))
            QCOMPARE(announcement.at(0).value<IMeasurement *>(), &m);
    }

    // A thread kept quiet announces none of its changes (the measurement's
    // own signal still comes); other threads go on announcing theirs.
    void quietThreadAnnouncesNothing_data()
    {
        QTest::addColumn<bool>("quietHere");
        QTest::addColumn<bool>("quietElsewhere");
        QTest::addColumn<int>("announced");
        // The test makes two changes, a rename and a read back, hence 2 when this thread is not
        // quiet and 0 when it is.
        QTest::newRow("no thread quiet") << false << false << 2;
        QTest::newRow("this thread quiet") << true << false << 0;
        QTest::newRow("another thread quiet") << false << true << 2;
    }
    void quietThreadAnnouncesNothing()
    {
        QFETCH(bool, quietHere);
        QFETCH(bool, quietElsewhere);
        QFETCH(int, announced);
        // The other thread holds its quiet while this one changes.
        std::mutex lock;
        // One condition variable serves both directions: held tells this thread that the other is
        // ready, done tells the other that it may end. The flags, guarded by the mutex, are needed
        // because a wait can wake without a notification, or begin after it was sent.
        std::condition_variable turn;
        bool held = false;
        bool done = false;
        // The quiet holder is made before held is set, so once this thread sees held, the other
        // thread's quiet is in force. It lasts until the lambda returns, which is after done.
        std::thread other([&] {
            std::unique_ptr<MeasurementChanges::QuietThread> quiet;
            if (quietElsewhere)
                quiet.reset(new MeasurementChanges::QuietThread);
            std::unique_lock<std::mutex> guard(lock);
            held = true;
            turn.notify_all();
            // Waiting gives the mutex up, which lets the test thread take it to read held and
            // later to set done.
            turn.wait(guard, [&] { return done; });
        });
        {
            std::unique_lock<std::mutex> guard(lock);
            turn.wait(guard, [&] { return held; });
        }
        PlainMeasurement m;
        QSignalSpy changed(&m, &IMeasurement::changed);
        QSignalSpy announcements(MeasurementChanges::instance(), &MeasurementChanges::changed);
        {
            // A pointer makes the holder optional for the row, while the block still decides when
            // the quiet ends.
            std::unique_ptr<MeasurementChanges::QuietThread> quiet;
            if (quietHere)
                quiet.reset(new MeasurementChanges::QuietThread);
            // The rename is the first change. The read back is the second, although the map was
            // just written by the same measurement and holds equal values: reading signals without
            // comparing.
            m.setName(QStringLiteral("M1"));
            QMap<QString, QVariant> data;
            m.serialize(data, nullptr);
            m.deserialize(data, nullptr);
        }
        {
            // Setting done under the mutex keeps it from slipping in between the other thread's
            // check of the flag and its sleep, where the notification would be lost.
            std::lock_guard<std::mutex> guard(lock);
            done = true;
        }
        turn.notify_all();
        // The join comes before the comparisons because a failed QCOMPARE returns from the test,
        // and destroying a std::thread that is still joinable ends the program.
        other.join();
        QCOMPARE(changed.count(), 2);
        QCOMPARE(announcements.count(), announced);
        // Quiet ends with its holder.
        m.setName(QStringLiteral("M2"));
        // The rename after the block is announced in each row: 0 + 1 = 1 where this thread was
        // quiet, 2 + 1 = 3 in the other two.
        QCOMPARE(announcements.count(), announced + 1);
    }

    void roundTrip()
    {
        // Each value set here differs from its default, so one that is lost on the way can't pass
        // as read back.
        PlainMeasurement m(static_cast<MeasurementTypeId>(3));
        m.setName(QStringLiteral("Lamp"));
        m.setColor(QColor(0x12, 0x34, 0x56));
        m.setDescription(QStringLiteral("by the window"));
        m.setVoiceMemo(QByteArray("RIFF"));
        m.setVisible(false);
        m.setMarkForExport(false);
        QMap<QString, QVariant> data;
        m.serialize(data, nullptr);
        // The stored types are checked apart from the values, since a variant would convert and
        // hide a change of type. Both flags, visibility and export, share the one unsigned char.
        QCOMPARE(data.value(QStringLiteral("Attributes")).userType(), int(QMetaType::UChar));
        QCOMPARE(data.value(QStringLiteral("MeasurementTypeId")).userType(), int(QMetaType::Int));

        PlainMeasurement copy(static_cast<MeasurementTypeId>(9));
        QSignalSpy changed(&copy, &IMeasurement::changed);
        copy.deserialize(data, nullptr);
        // Seven values change, the type among them, but the read sends one signal for them all.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(copy.name(), m.name());
        QCOMPARE(copy.color(), m.color());
        QCOMPARE(copy.description(), m.description());
        QCOMPARE(copy.voiceMemo(), m.voiceMemo());
        QCOMPARE(copy.isVisible(), false);
        QCOMPARE(copy.markForExport(), false);
        QCOMPARE(int(copy.type()), 3);
    }

    // The description and the voice memo are held as given, a null text
    // apart from an empty one (files keep the difference), whether set or
    // read back, and a later value, null too, replaces an earlier one.
    void notesAsGiven_data()
    {
        // Each row lists the values handed to the setter, in order. An empty list means the setter
        // isn't called at all, which is not the same as giving it a null value.
        QTest::addColumn<QStringList>("descriptions");
        QTest::addColumn<QList<QByteArray>>("memos");
        QString const null;
        QString const empty(QLatin1String(""));
        QByteArray const nullMemo;
        QByteArray const emptyMemo("");
        QTest::newRow("none") << QStringList {} << QList<QByteArray> {};
        QTest::newRow("null given") << QStringList { null } << QList<QByteArray> { nullMemo };
        QTest::newRow("empty description") << QStringList { empty } << QList<QByteArray> {};
        QTest::newRow("text") << QStringList { QStringLiteral("by the window") }
                              << QList<QByteArray> { QByteArray("RIFF") };
        QTest::newRow("text, then null") << QStringList { QStringLiteral("a"), null }
                                         << QList<QByteArray> { QByteArray("RIFF"), nullMemo };
        QTest::newRow("text, then empty") << QStringList { QStringLiteral("a"), empty }
                                          << QList<QByteArray> { QByteArray("RIFF"), emptyMemo };
        QTest::newRow("memo only") << QStringList {} << QList<QByteArray> { QByteArray("WAVE") };
        QTest::newRow("description only")
            << QStringList { QStringLiteral("lamp 2") } << QList<QByteArray> {};
    }

    void notesAsGiven()
    {
        QFETCH(QStringList, descriptions);
        QFETCH(QList<QByteArray>, memos);
        PlainMeasurement m;
        for (QString const &description : descriptions)
            m.setDescription(description);
        for (QByteArray const &memo : memos)
            m.setVoiceMemo(memo);
        QString const description = descriptions.isEmpty() ? QString() : descriptions.last();
        // A memo that equals the one held (null and empty alike) leaves it.
        QByteArray memo;
        // Follows the memos as the setter takes them. With RIFF and then a null memo, RIFF differs
        // from the starting null and is taken, then null differs from RIFF and replaces it, so
        // null is expected.
        for (QByteArray const &each : memos)
            if (each != memo)
                memo = each;
        auto check = [&](IMeasurement const &held) {
            QCOMPARE(held.description(), description);
            // Comparing texts treats null and empty as equal, so the difference needs a comparison
            // of its own.
            QCOMPARE(held.description().isNull(), description.isNull());
            QCOMPARE(held.voiceMemo(), memo);
            // An empty memo counts as no memo, just as a null one does.
            QCOMPARE(held.hasVoiceMemo(), !memo.isEmpty());
        };
        check(m);
        QMap<QString, QVariant> data;
        m.serialize(data, nullptr);
        QCOMPARE(data.value(QStringLiteral("Description")).toString().isNull(),
                 description.isNull());
        QCOMPARE(data.value(QStringLiteral("VoiceMemo")).toByteArray(), memo);
        PlainMeasurement copy;
        // The copy starts with notes of its own, so a null value in the map has to overwrite them.
        // A read that skipped nulls would leave "before" behind; the fresh measurement below could
        // not show that.
        copy.setDescription(QStringLiteral("before"));
        copy.setVoiceMemo(QByteArray("before"));
        copy.deserialize(data, nullptr);
        check(copy);
        PlainMeasurement fresh;
        fresh.deserialize(data, nullptr);
        check(fresh);
    }

    // A name given as a prefix and a number is that text in every way: it
    // reads back whole, is written whole, and a rename to the same text,
    // either way, changes nothing.
    void numberedName_data()
    {
        // Name is the expected text of prefix and number together, and changes is how many signals
        // the first setNumberedName() sends.
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("changes");
        QTest::newRow("first christening") << QString() << "M" << 1 << "M1" << 1;
        QTest::newRow("same text given before") << "Lamp 12"
                                                << "Lamp " << 12 << "Lamp 12" << 0;
        // "Lamp 1" and 2 make the same "Lamp 12" as "Lamp " and 12. The comparison must therefore
        // be of the joined text, not of prefix and number one by one.
        QTest::newRow("same text, split elsewhere") << "Lamp 12"
                                                    << "Lamp 1" << 2 << "Lamp 12" << 0;
        QTest::newRow("another number") << "Lamp 12"
                                        << "Lamp " << 13 << "Lamp 13" << 1;
        // The prefix holds marks that QString::arg() would fill in. They have to stay as typed,
        // with the number after them, so 50%1 must not turn into 507.
        QTest::newRow("place holders stay")
            << QString() << "50%1 grey %2-" << 7 << "50%1 grey %2-7" << 1;
        QTest::newRow("empty prefix") << QString() << QString() << 40 << "40" << 1;
    }
    void numberedName()
    {
        QFETCH(QString, before);
        QFETCH(QString, prefix);
        QFETCH(int, number);
        QFETCH(QString, name);
        QFETCH(int, changes);
        PlainMeasurement m;
        m.setName(before);
        // Made after the first setName(), so that giving the row its starting name is not counted.
        QSignalSpy changed(&m, &IMeasurement::changed);
        m.setNumberedName(prefix, number);
        QCOMPARE(m.name(), name);
        QCOMPARE(changed.count(), changes);
        // Again, and as the whole text: nothing changes.
        m.setNumberedName(prefix, number);
        m.setName(name);
        QCOMPARE(changed.count(), changes);

        QMap<QString, QVariant> data;
        m.serialize(data, nullptr);
        QCOMPARE(data.value(QStringLiteral("Name")).toString(), name);
        PlainMeasurement copy;
        // The copy starts with a number of its own, so reading a text name must drop the 3 as well
        // as the prefix.
        copy.setNumberedName(QStringLiteral("Other "), 3);
        copy.deserialize(data, nullptr);
        QCOMPARE(copy.name(), name);

        // A text name afterwards replaces the number too.
        m.setName(QStringLiteral("Reference"));
        QCOMPARE(m.name(), QStringLiteral("Reference"));
        // No row yields the name "Reference", so this rename adds one signal to each.
        QCOMPARE(changed.count(), changes + 1);
    }

    void deserializeConverts_data()
    {
        QTest::addColumn<QVariantMap>("data");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<bool>("exported");
        QTest::addColumn<bool>("colorValid");
        QTest::addColumn<int>("type");

        // A missing Attributes entry reads as 0, which means hidden but exported, and a missing
        // type id reads as 0. So an empty map still changes a measurement.
        QTest::newRow("empty map") << QVariantMap() << false << true << true << 0;
        // Bit 0 of Attributes is visibility and bit 1 takes the measurement out of the export: 3
        // gives visible and not exported, 1 in the next row gives visible and exported.
        QTest::newRow("attributes as int 3")
            << QVariantMap { { QStringLiteral("Attributes"), 3 } } << true << false << true << 0;
        QTest::newRow("colour named as text")
            << QVariantMap { { QStringLiteral("Color"), QStringLiteral("blue") },
                             { QStringLiteral("Attributes"), 1 } }
            << true << true << true << 0;
        // A text that names no colour leaves an invalid colour, not the one held before.
        QTest::newRow("colour text naming no colour")
            << QVariantMap { { QStringLiteral("Color"), QStringLiteral("no such colour") } }
            << false << true << false << 0;
        // A text that is no number converts to 0, which replaces the 5 the test starts with.
        QTest::newRow("type as text")
            << QVariantMap { { QStringLiteral("MeasurementTypeId"), QStringLiteral("x") } } << false
            << true << true << 0;
    }

    void deserializeConverts()
    {
        QFETCH(QVariantMap, data);
        // Type 5 and the name are there to tell a reset from a value left alone: no row expects 5
        // back.
        PlainMeasurement m(static_cast<MeasurementTypeId>(5));
        m.setName(QStringLiteral("kept"));
        m.deserialize(data, nullptr);
        QFETCH(bool, visible);
        QFETCH(bool, exported);
        QFETCH(bool, colorValid);
        QFETCH(int, type);
        QCOMPARE(m.isVisible(), visible);
        QCOMPARE(m.markForExport(), exported);
        QCOMPARE(m.color().isValid(), colorValid);
        QCOMPARE(int(m.type()), type);
        // None of the maps has a Name entry, and a missing name, unlike a missing type, leaves the
        // held one.
        QCOMPARE(m.name(), QStringLiteral("kept"));
    }

    void metaTypesRegistered()
    {
        // Must come before the lookups, which go by text: an unregistered name yields UnknownType.
        registerMetaTypes();
        for (char const *name :
             { "IMeasurementList", "Application::IMeasurementPtr", "Application::MeasurementList",
               "Meter::IReadingPtr", "Colorimeter::LampData", "Daq::DaqUnits" })
            QVERIFY2(QMetaType::type(name) != QMetaType::UnknownType, name);
        // To Qt a bare name and one with its namespace are two different names. The bare one must
        // lead to the same id as the type itself, or signals and variants using it would not
        // match.
        QCOMPARE(QMetaType::type("IMeasurementList"), qMetaTypeId<IMeasurementList>());
    }
};

VISTREL_TEST(tst_IMeasurement)
#include "tst_imeasurement.moc"
