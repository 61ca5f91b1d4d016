/*
 * Checks how meter and lamp managers save, restore and refuse their persisted state, and how a
 * meter record converts to variants and streams. Small helpers build records, whole state maps and
 * raw bytes, so the tests can compare saved output byte for byte or feed damaged input to
 * restoreState(). Managers are built inside the test functions, so they carry nothing from one
 * test to the next. The data-driven test runs once per row of its table, and the seed test reads
 * its input from the source directory.
 */
#include <corvane/testing/shelltesting.h>

#include <core/statefile.h>
#include <corvane/devices/lampmanager.h>
#include <corvane/devices/meterinfo.h>
#include <corvane/devices/metermanager.h>
#include <corvane/libraries/lightsourcemanager.h>

#include <kvsimulator.h>
#include <tovani/kvcolorimeter.h>

#include <meter/ichannel.h>
#include <meter/imessage.h>

#include <testsupport/testregistry.h>

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

using namespace Application;
using namespace ShellTesting;

namespace {

// The bytes of one variant at stream version 12.
QByteArray bytesOf(QVariant const &variant)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    // The version fixes the type numbers in the bytes: a short is written as 0x82 here, the value
    // freshStateBytes() expects. A newer version would number some types differently.
    stream.setVersion(QDataStream::Qt_4_8);
    stream << variant;
    return bytes;
}

// Spaces only group the digits for the reader and are dropped before decoding.
QByteArray hex(char const *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// The UTF-16 big-endian bytes of a text after its 32-bit length.
QByteArray text(QString const &value)
{
    // The length counts bytes, not characters: the 12 characters of "RecentMeters" give 24, or
    // 0x18. The stream version is left at its default because Qt writes strings alike in all the
    // versions used here.
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << value;
    return bytes;
}

// Model and serial number are byte arrays while name and connection are strings. The types matter,
// since restoreState() refuses a model stored as a number.
QVariantMap record(QString const &name, QByteArray const &model, QByteArray const &serial,
                   QString const &connection, int channelType)
{
    return { { "Name", name },
             { "Model", model },
             { "SerialNumber", serial },
             { "Connection", connection },
             { "ChannelType", channelType } };
}

// The flag is stored as a short, not a bool. An invalid variant for allow leaves its key out of
// the map.
QVariantMap state(QVariantList const &recent, QVariant const &allow = QVariant::fromValue(short(1)))
{
    QVariantMap map { { "RecentMeters", recent } };
    if (allow.isValid())
        map.insert("AllowVirtualMeter", allow);
    return map;
}

// A serial channel whose adapter names the maker: found again at start-up.
class MakerPort : public Meter::IChannel
{
    Q_OBJECT

public:
    // A serial type together with auto-connect support is the combination that addToRecentMeters()
    // is expected to turn down.
    Meter::ChannelCommunicationType type() const override { return Meter::SerialFast; }
    bool supportsAutoConnect() const override { return true; }
    bool executeMessage(Meter::IMessage *, short) override { return false; }
    bool requiresInitialization() override { return false; }
};

} // namespace

class tst_MeterState : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this once, before the other test functions.
    void initTestCase() { initializeFramework(); }

    void meterInfoValues()
    {
        QCOMPARE(MeterInfo(), MeterInfo());
        MeterInfo const a("bench", "KV-510", "SIM00001", "10.0.0.2", 1);
        // Equality covers the channel type and, in the next check, the letter case of the name.
        QVERIFY(a != MeterInfo("bench", "KV-510", "SIM00001", "10.0.0.2", 0));
        QVERIFY(a != MeterInfo("Bench", "KV-510", "SIM00001", "10.0.0.2", 1));
        MeterInfo copy = a;
        QCOMPARE(copy, a);
        // Assigning to the copy must leave the original's fields as they were.
        copy = MeterInfo();
        QCOMPARE(a.name(), QString("bench"));

        QVariant variant;
        variant << a;
        QCOMPARE(variant.toMap(), record("bench", "KV-510", "SIM00001", "10.0.0.2", 1));
        MeterInfo back;
        variant >> back;
        QCOMPARE(back, a);
        // This conversion is lenient: the number 5 becomes the model "5", and the absent keys
        // overwrite what back held with empty values and 0. restoreState() is stricter and refuses
        // a map with such a record.
        QVariant(QVariantMap { { "Model", 5 } }) >> back;
        QCOMPARE(back, MeterInfo(QString(), "5", QByteArray(), QString(), 0));

        QByteArray bytes;
        {
            QDataStream out(&bytes, QIODevice::WriteOnly);
            out << a;
        }
        QDataStream in(bytes);
        in >> back;
        QCOMPARE(back, a);

        QVariant const gadget = QVariant::fromValue(a);
        // The type must be registered under its fully qualified name and carry a meta-object, so
        // that its properties can be read by name. The connection is deliberately checked to be no
        // property.
        QCOMPARE(QMetaType::type("Application::MeterInfo"), gadget.userType());
        QVERIFY(QMetaType::metaObjectForType(gadget.userType()));
        QCOMPARE(MeterInfo::staticMetaObject
                     .property(MeterInfo::staticMetaObject.indexOfProperty("serialNumber"))
                     .readOnGadget(&a)
                     .toByteArray(),
                 QByteArray("SIM00001"));
        QCOMPARE(MeterInfo::staticMetaObject.indexOfProperty("connection"), -1);
    }

    // Network meters are remembered as they open, the latest last.
    void recentMetersFollowOpenings()
    {
        KVImages::Meter second;
        second.serialNumber = "SIM00002";
        SimulatedKV a, b(second);
        QVERIFY(a.isListening() && b.isListening());
        MeterManager manager;
        QSignalSpy changed(&manager, &MeterManager::recentMetersChanged);
        QVERIFY(a.meter()->open());
        QVERIFY(manager.addToRecentMeters(a.meterPtr()));
        QVERIFY(b.meter()->open());
        QVERIFY(manager.addToRecentMeters(b.meterPtr()));
        QVERIFY(a.meter()->close());
        QVERIFY(a.meter()->open());
        QVERIFY(manager.addToRecentMeters(a.meterPtr()));
        // Three additions give three signals but two entries: the list goes from a, to a and b, to
        // b and a, because adding a known meter moves it to the end.
        QCOMPARE(changed.count(), 3);
        MeterInfoList const recent = manager.recentMeters();
        QCOMPARE(recent.size(), 2);
        QCOMPARE(recent.at(0).serialNumber(), b.meter()->serialNumber());
        QCOMPARE(recent.at(1).serialNumber(), a.meter()->serialNumber());
        QCOMPARE(recent.at(1).connection(), QString("127.0.0.1:%1").arg(a.simulator().port()));

        // Found again at start-up, or without a channel: not remembered.
        auto onMakerPort = QSharedPointer<Tovani::KVColorimeter>::create(QByteArray("KV-410"));
        Meter::IChannel::ChannelPtr port(new MakerPort);
        onMakerPort->setChannel(port);
        QVERIFY(!manager.addToRecentMeters(onMakerPort));
        QVERIFY(!manager.addToRecentMeters(kv900()));
        QVERIFY(!manager.addToRecentMeters(Meter::MeterPtr()));
        // The three refused additions above must not emit the signal, so the count stays at 3.
        QCOMPARE(changed.count(), 3);

        // Removal matches model and serial number only.
        MeterInfo const other("other name", recent.at(0).model(), recent.at(0).serialNumber(),
                              "elsewhere", 2);
        // The name, connection and channel type all differ from the stored entry, yet it is
        // removed. A second removal finds nothing, returns false and emits no signal.
        QVERIFY(manager.removeFromRecentMeters(other));
        QCOMPARE(manager.recentMeters().size(), 1);
        QVERIFY(!manager.removeFromRecentMeters(other));
        QCOMPARE(changed.count(), 4);
        manager.clearRecentMeters();
        // Clearing a list that is already empty emits nothing, so the two calls raise the count
        // only from 4 to 5.
        manager.clearRecentMeters();
        QCOMPARE(changed.count(), 5);
    }

    void freshStateBytes()
    {
        MeterManager manager;
        // A variant is its type number, a null flag byte and its value. Here a map (8) holds two
        // entries: an empty list (9) and a short with value 1. The keys run in descending order,
        // which is how Qt 5 streams a QMap.
        QByteArray const expected = hex("00000008 00 00000002") + text("RecentMeters")
            + hex("00000009 00 00000000") + text("AllowVirtualMeter") + hex("00000082 00 0001");
        QCOMPARE(text("RecentMeters").left(4), hex("00000018"));
        QCOMPARE(text("AllowVirtualMeter").left(4), hex("00000022"));
        QCOMPARE(manager.saveState().toHex(), expected.toHex());

        QSignalSpy flag(&manager, &MeterManager::allowVirtualMeterChanged);
        QSignalSpy recent(&manager, &MeterManager::recentMetersChanged);
        QVERIFY(manager.restoreState(expected));
        // Restoring a state equal to the current one is accepted without a change signal.
        QCOMPARE(flag.count(), 0);

        QByteArray off = expected;
        // The short is big-endian and comes last, so zeroing the final byte turns 0001 into 0000,
        // which switches the flag off and leaves the list alone.
        off[off.size() - 1] = 0;
        QVERIFY(manager.restoreState(off));
        QCOMPARE(flag.count(), 1);
        QVERIFY(!manager.allowVirtualMeter());
        QCOMPARE(recent.count(), 0);
        // Empty input is refused and keeps the flag off rather than resetting it to its default.
        QVERIFY(!manager.restoreState(QByteArray()));
        QVERIFY(!manager.allowVirtualMeter());

        LampManager lamps;
        // With nothing to remember, the lamp manager still writes a map, with a count of 0.
        QCOMPARE(lamps.saveState(), hex("00000008 00 00000000"));
        QVERIFY(lamps.restoreState(lamps.saveState()));
        QVERIFY(!lamps.restoreState(QByteArray()));
    }

    void stateRoundTrip()
    {
        // The first and third records are equal on purpose: restoring keeps duplicates and order,
        // unlike addToRecentMeters(), so all four entries survive.
        QVariantList const recent { record("a", "KV-510", "1", "10.0.0.1", 1),
                                    record("b", "KV-610", "2", "10.0.0.2", 1),
                                    record("a", "KV-510", "1", "10.0.0.1", 1),
                                    record(QString(), "KV-410", "3", "COM3", 2) };
        MeterManager source;
        QVERIFY(source.restoreState(bytesOf(state(recent, QVariant::fromValue(short(0))))));
        QCOMPARE(source.recentMeters().size(), 4);
        MeterManager copy;
        QVERIFY(copy.restoreState(source.saveState()));
        QCOMPARE(copy.recentMeters(), source.recentMeters());
        QCOMPARE(copy.allowVirtualMeter(), false);
        QCOMPARE(copy.saveState(), source.saveState());

        // Missing keys: the flag on, no recent meters, fields empty.
        QVERIFY(copy.restoreState(bytesOf(QVariantMap())));
        QVERIFY(copy.allowVirtualMeter());
        QVERIFY(copy.recentMeters().isEmpty());
        QVERIFY(
            copy.restoreState(bytesOf(state({ QVariantMap { { "Model", QByteArray("X") } } }))));
        QCOMPARE(copy.recentMeters(), MeterInfoList { MeterInfo(QString(), "X", {}, {}, 0) });

        // The stream and variant forms carry the same record.
        QByteArray bytes;
        {
            QDataStream out(&bytes, QIODevice::WriteOnly);
            // Writer and reader must set the same stream version, or the bytes may be read
            // differently.
            out.setVersion(QDataStream::Qt_5_15);
            out << source;
        }
        MeterManager streamed;
        QDataStream in(bytes);
        in.setVersion(QDataStream::Qt_5_15);
        in >> streamed;
        QCOMPARE(in.status(), QDataStream::Ok);
        QCOMPARE(streamed.recentMeters(), source.recentMeters());
        QVariant variant;
        variant << source;
        MeterManager fromVariant;
        variant >> fromVariant;
        QCOMPARE(fromVariant.recentMeters(), source.recentMeters());
    }

    // The fuzzer's seeds are what saveState() writes for their managers.
    void seedsAreSavedStates()
    {
        QDir const corpus(QStringLiteral(TEST_SOURCE_DIR "/fuzz/corpus/managerstate"));
        QStringList const seeds = corpus.entryList(QDir::Files);
        // Without a minimum count, a wrong or empty directory would let the loop pass without
        // checking anything.
        QVERIFY(seeds.size() >= 4);
        // The file name decides which manager reads a seed and whether a header must be parsed
        // first, so new seeds have to follow the same naming.
        for (QString const &seed : seeds) {
            QFile file(corpus.filePath(seed));
            QVERIFY(file.open(QIODevice::ReadOnly));
            QByteArray const bytes = file.readAll();
            if (seed.startsWith("lamp")) {
                QCOMPARE(LampManager().saveState(), bytes);
                continue;
            }
            if (seed.startsWith("lightsource")) {
                // The light-source manager's state file, header and state.
                QByteArray state;
                QCOMPARE(Core::StateFile::parse(bytes, 0xA5536CA0, &state), Core::StateFile::Read);
                LightSourceManager sources;
                QVERIFY2(sources.restoreState(state), qPrintable(seed));
                QCOMPARE(sources.saveState(), state);
                continue;
            }
            MeterManager manager;
            if (seed.endsWith(QLatin1String(".data"))) {
                // A whole state file as a program writes it: its header,
                // then the manager's state.
                QByteArray state;
                QCOMPARE(Core::StateFile::parse(bytes, 0xF9388A7E, &state), Core::StateFile::Read);
                QVERIFY2(manager.restoreState(state), qPrintable(seed));
                QCOMPARE(manager.saveState(), state);
                QVERIFY(!manager.recentMeters().isEmpty());
                continue;
            }
            QVERIFY2(manager.restoreState(bytes), qPrintable(seed));
            // A seed with keys left out restores, but saving writes those keys again, so its bytes
            // cannot match.
            if (!seed.contains("missing"))
                QCOMPARE(manager.saveState(), bytes);
        }
    }

    // Bytes from a damaged or forged file change nothing and report false.
    void badStateBytes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QByteArray const good = bytesOf(state({ record("a", "KV-510", "1", "10.0.0.1", 1) }));
        QTest::newRow("truncated") << good.left(good.size() - 1);
        // Five bytes hold the type number and null flag, and end before the entry count.
        QTest::newRow("header only") << good.left(5);
        // Input must be consumed to its end; a single extra byte is enough for refusal.
        QTest::newRow("trailing byte") << good + QByteArray(1, '\0');
        QTest::newRow("oversized") << QByteArray(5 * 1024 * 1024, '\0');
        QTest::newRow("not a map") << bytesOf(QVariantList { 1, 2 });
        QTest::newRow("a number") << bytesOf(7);
        QTest::newRow("invalid variant") << bytesOf(QVariant());
        QTest::newRow("huge list count")
            << hex("00000008 00 00000001") + text("RecentMeters") + hex("00000009 00 ffffffff");
        QTest::newRow("huge map count") << hex("00000008 00 7fffffff 00000000");
        // The length 7ffffffe is even, so it is plausible for UTF-16, but only 16 bytes follow it.
        QTest::newRow("huge text length")
            << hex("00000008 00 00000001 7ffffffe") + QByteArray(16, 'a');
        QTest::newRow("huge byte array") << hex("0000000c 00 7fffffff") + QByteArray(16, 'a');
        // Three bytes cannot hold whole UTF-16 units of two bytes each.
        QTest::newRow("odd text length") << hex("0000000a 00 00000003 004100");
        QByteArray deep;
        // Each nine-byte step opens a list whose single element is the next list. The nesting
        // takes only 45,000 bytes, yet a reader that recurses without a limit could exhaust its
        // stack.
        for (int i = 0; i < 5000; ++i)
            deep += hex("00000009 00 00000001");
        QTest::newRow("nested five thousand deep") << deep + hex("00000002 00 00000001");
        // Type 0x7f is followed by a type name; its length 0x16 is 22, for 19 characters and three
        // zero bytes.
        QTest::newRow("a user type")
            << hex("0000007f 00 00000016") + "Spectrane::Spectrum\0\0\0" + QByteArray(64, '\0');
        // From here on the bytes are well-formed maps with wrong contents. The lamp manager
        // accepts them, and badStateBytes() recognises these rows by the start of their names, so
        // renaming or adding one means adjusting that check.
        QTest::newRow("recent meters as text map")
            << bytesOf(QVariantMap { { "RecentMeters", "x" } });
        QTest::newRow("a record that is a number") << bytesOf(state({ 5 }));
        QTest::newRow("a model that is a number")
            << bytesOf(state({ QVariantMap { { "Model", 5 } } }));
        QTest::newRow("a channel type that is text")
            << bytesOf(state({ QVariantMap { { "ChannelType", "serial" } } }));
        QTest::newRow("a flag that is text") << bytesOf(state({}, "yes"));
    }

    void badStateBytes()
    {
        QFETCH(QByteArray, bytes);
        MeterManager manager;
        // The starting state differs from the defaults in both list and flag, so a failed restore
        // that resets or half applies anything would show.
        QVERIFY(manager.restoreState(bytesOf(state({ record("kept", "KV-610", "9", "10.0.0.9", 1) },
                                                   QVariant::fromValue(short(0))))));
        MeterInfoList const before = manager.recentMeters();
        // The spies are created after the first restore so that its own signals are not counted.
        QSignalSpy flag(&manager, &MeterManager::allowVirtualMeterChanged);
        QSignalSpy recent(&manager, &MeterManager::recentMetersChanged);
        QVERIFY(!manager.restoreState(bytes));
        QCOMPARE(manager.recentMeters(), before);
        QVERIFY(!manager.allowVirtualMeter());
        QCOMPARE(flag.count(), 0);
        QCOMPARE(recent.count(), 0);

        // The lamp manager reads the same way; only a map will do.
        LampManager lamps;
        bool const lampAccepts = lamps.restoreState(bytes);
        QByteArray const tag = QTest::currentDataTag();
        bool const stillAMap = tag.startsWith("recent meters") || tag.startsWith("a record")
            || tag.startsWith("a model") || tag.startsWith("a channel") || tag.startsWith("a flag");
        QCOMPARE(lampAccepts, stillAMap);
    }
};

// The moc include after this is needed because classes with Q_OBJECT are defined in this source
// file.
VISTREL_TEST(tst_MeterState)
#include "tst_meterstate.moc"
