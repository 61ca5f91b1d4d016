/*
 * Compares readVariantMap() and StreamedVariantMap with a reference that checks the bytes first
 * and then lets Qt's data stream build the map. Results are compared as bytes streamed again,
 * after unpacked() has turned packed number lists back into plain ones. The same bytes are read
 * when complete, while another thread fills them and when supplied on demand, and also with random
 * damage. Maps put together byte by byte give the entry orders and repeated keys that the tests of
 * handed-out lists need.
 */
#include <corvane/testing/bytesondemand.h>

#include <corvane/serialization/streamedvariantmap.h>
#include <corvane/serialization/variantcheck.h>

#include <testsupport/testregistry.h>

#include <QColor>
#include <QDataStream>
#include <QDateTime>
#include <QRandomGenerator>
#include <QTest>
#include <QVector>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <limits>
#include <mutex>
#include <thread>

using namespace Application;

namespace {

// A value (a map, a variant) as a version-12 stream holds it.
template<typename Value> QByteArray streamed(Value const &value)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_4_8);
    stream << value;
    return bytes;
}

// What the archive readers did before reading in one pass: check, then let
// Qt's data stream build the map.
bool checkedThenStreamed(QByteArray const &bytes, int position, QVariantMap &map)
{
    map.clear();
    // Starts at the map but keeps whatever follows it, so the reference also has to cope with a
    // tail.
    QByteArray const rest = bytes.mid(position);
    if (!isReadableVariantMap(rest))
        return false;
    QDataStream stream(rest);
    stream.setVersion(QDataStream::Qt_4_8);
    stream >> map;
    if (stream.status() != QDataStream::Ok) {
        // A failed read may leave some entries behind; the readers under test promise an empty
        // map, so the reference gives one too.
        map.clear();
        return false;
    }
    return true;
}

// Packed number lists back as the lists they were written as.
QVariant unpacked(QVariant const &value)
{
    // toList() makes a double variant of each number, so the list streams to the same bytes as the
    // one written.
    if (value.userType() == qMetaTypeId<QVector<double>>())
        return value.toList();
    // A variant marked null stays as read.
    if (value.isNull())
        return value;
    if (value.userType() == QMetaType::QVariantList) {
        QVariantList list = value.toList();
        for (QVariant &element : list)
            element = unpacked(element);
        return list;
    }
    if (value.userType() == QMetaType::QVariantMap) {
        QVariantMap map = value.toMap();
        // Values are changed in place because inserting them into a new map would merge a key that
        // stands twice.
        for (auto it = map.begin(); it != map.end(); ++it)
            it.value() = unpacked(it.value());
        return map;
    }
    return value;
}

// Fills `target` (of its final size) from `source` on a thread of its own, a
// few bytes at a time; `stopAt` bytes and no more when it is shorter.
class Arriving : public ArrivingBytes
{
public:
    Arriving(QByteArray const &source, QByteArray &target, int stopAt)
    {
        // Taken before the thread starts, since data() may detach: the thread must fill the very
        // buffer that the reader is given.
        char *out = target.data();
        m_thread = std::thread([this, source, out, stopAt] {
            int filled = 0;
            while (filled < stopAt) {
                // Steps of 7 bytes end at 7, 14, 21 and so on, and so often fall inside a 4-byte
                // count or an 8-byte number.
                int const n = std::min(7, stopAt - filled);
                std::memcpy(out + filled, source.constData() + filled, size_t(n));
                filled += n;
                // The bytes are copied before the count is raised under the lock, so a reader that
                // sees the count may read all bytes below it.
                std::lock_guard<std::mutex> guard(m_lock);
                m_filled = filled;
                m_changed.notify_all();
            }
            // Also set when `stopAt` cuts the source short; without it a wait for bytes that never
            // come would not end.
            std::lock_guard<std::mutex> guard(m_lock);
            m_done = true;
            m_changed.notify_all();
        });
    }
    // The thread uses the members and the target's buffer, so it has to end before either goes
    // away. The target must therefore outlive this object.
    ~Arriving() override { m_thread.join(); }

    int waitFor(int end) override
    {
        std::unique_lock<std::mutex> lock(m_lock);
        // Wakes when enough bytes are there or no more will come. A result below `end` tells the
        // reader that the bytes have stopped.
        m_changed.wait(lock, [&] { return m_filled >= end || m_done; });
        return m_filled;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    int m_filled = 0;
    bool m_done = false;
    std::thread m_thread;
};

// A variant as a version-12 stream holds it (a number or a text given
// here is streamed as a variant, not bare).
QByteArray variantBytes(QVariant const &value)
{
    return streamed(value);
}

using Entries = QList<QPair<QString, QByteArray>>;

// A map's bytes with its entries in the order given, a key as often as it
// comes: each value given as the bytes of a variant.
QByteArray mapBytes(Entries const &entries)
{
    // Written by hand because a QVariantMap orders its entries by key, while the tests need to
    // choose which entry comes first.
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_4_8);
    stream << quint32(entries.size());
    for (auto const &entry : entries) {
        stream << entry.first;
        // Each value is already a complete variant. Writing it with << would put the byte array's
        // length in front.
        stream.writeRawData(entry.second.constData(), entry.second.size());
    }
    return bytes;
}

// The same map held in a variant.
QByteArray mapVariantBytes(Entries const &entries)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_4_8);
    // The head of a variant: its type number in four bytes and a null flag of 0, with the map's
    // own bytes following.
    stream << quint32(QMetaType::QVariantMap) << quint8(0);
    return bytes + mapBytes(entries);
}

// The elements a streamed map hands out, and what finish() gives.
struct HandedOut
{
    QVariantList elements;
    bool finished = false;
    QVariantMap map;
    // Set only when `finished` is true, since outcome() is meant for use after a finish() that
    // gave the map.
    StreamedVariantMap::Outcome outcome = StreamedVariantMap::NoList;
};

HandedOut handOut(QByteArray const &bytes, QStringList const &path,
                  ArrivingBytes *arriving = nullptr, QByteArray const *target = nullptr)
{
    HandedOut result;
    // With `target` given, the map is read from the buffer being filled, and `bytes` is not used
    // here.
    StreamedVariantMap stream(target ? *target : bytes, 0, true, arriving, path);
    QVariant element;
    // next() gives false both at the end of the list and for unreadable bytes; finish() tells the
    // two apart.
    while (stream.next(element))
        result.elements.append(element);
    result.finished = stream.finish(result.map);
    if (result.finished)
        result.outcome = stream.outcome();
    return result;
}

// A record with the kinds that are read in different ways: a nested map with a list of doubles
// that can be packed, a mixed list that cannot, and a date and a colour that Qt's data stream
// reads.
QVariantMap sample()
{
    QVariantMap spectrum;
    spectrum.insert(QStringLiteral("Start"), 380.0);
    spectrum.insert(QStringLiteral("Amplitudes"), QVariantList { 0.5, -1.25, 1e300, 0.0 });
    QVariantMap map;
    map.insert(QStringLiteral("Spectrum"), spectrum);
    map.insert(QStringLiteral("Name"), QStringLiteral("Lamp \u00b5"));
    map.insert(QStringLiteral("Count"), 7);
    map.insert(QStringLiteral("Stamp"), QDateTime(QDate(2016, 2, 3), QTime(14, 5, 9)));
    map.insert(QStringLiteral("Colour"), QColor(10, 20, 30));
    // The length is given because the zero byte in the middle would otherwise end the literal.
    map.insert(QStringLiteral("Bytes"), QByteArray("\x01\x00\x02", 3));
    map.insert(QStringLiteral("Mixed"), QVariantList { 1.5, 2, QStringLiteral("x") });
    return map;
}

// Three samples in one stored map, after four bytes of something else.
QByteArray threeRecordsAfterAHead()
{
    QVariantList list;
    for (int i = 0; i < 3; ++i)
        list.append(sample());
    QVariantMap records;
    records.insert(QStringLiteral("Records"), list);
    // The four bytes in front make a reader that ignores its start position fail.
    return QByteArray("head") + streamed(records);
}

} // namespace

// Qt Test runs a function that has a _data partner once for each row the partner adds, and QFETCH
// takes that row's columns.
class tst_VariantReading : public QObject
{
    Q_OBJECT

private slots:
    void readsWhatTheDataStreamReads_data()
    {
        QTest::addColumn<QVariantMap>("map");

        auto one = [](QString const &key, QVariant const &value) {
            QVariantMap map;
            map.insert(key, value);
            return map;
        };
        QTest::newRow("empty") << QVariantMap();
        // Values at the edges of their kinds: 4000000000 does not fit a signed 32-bit integer, and
        // -1099511627776 needs more than 32 bits. The NaN is possible because results are compared
        // as bytes; as a number it would not equal itself.
        QTest::newRow("numbers") << QVariantMap {
            { "b", true },
            { "i", -5 },
            { "u", 4000000000u },
            { "l", qint64(-1099511627776) },
            { "ul", ~quint64(0) },
            { "d", -0.125 },
            { "nan", std::numeric_limits<double>::quiet_NaN() },
            { "inf", -std::numeric_limits<double>::infinity() }
        };
        // A null text is stored with the length 0xFFFFFFFF and an empty one with 0, so the
        // comparison of bytes shows when the two are mixed up. The same goes for the byte arrays.
        QTest::newRow("texts") << QVariantMap { { "null", QString() },
                                                { "empty", QString(QLatin1String("")) },
                                                { "wide", QStringLiteral("\u00e9\u4e2d") },
                                                { "", QStringLiteral("unnamed") },
                                                { "bytes", QByteArray() },
                                                { "no bytes", QByteArray("") } };
        // Kinds beyond numbers and texts, then an invalid variant and two marked null, whose flag
        // must come back as well.
        QTest::newRow("other kinds")
            << QVariantMap { { "date", QDate(2020, 1, 2) },
                             { "time", QTime(3, 4, 5, 6) },
                             { "stamp", QDateTime(QDate(2016, 2, 3), QTime(14, 5, 9), Qt::UTC) },
                             { "colour", QColor(1, 2, 3, 4) },
                             { "char", QChar(0x263a) },
                             { "strings", QStringList { "a", QString() } },
                             { "hash", QVariantHash { { "k", 1 } } },
                             { "short", QVariant::fromValue(short(-3)) },
                             { "float", QVariant::fromValue(1.5f) },
                             { "invalid", QVariant() },
                             { "null int", QVariant(QVariant::Int) },
                             { "null list", QVariant(QVariant::List) } };
        // Lists that can be packed next to lists that would lose something by it: the int in
        // "mixed" would turn into a double, and the null number would lose its flag.
        QTest::newRow("lists") << QVariantMap {
            { "numbers", QVariantList { 1.0, 2.0, 3.0 } },
            { "one number", QVariantList { 4.0 } },
            { "empty", QVariantList() },
            { "mixed", QVariantList { 1.0, 2, 3.0 } },
            { "with a null number", QVariantList { 1.0, QVariant(QVariant::Double) } },
            { "nested", QVariantList { QVariantList { 1.0 }, one("x", QVariantList { 2.0 }) } }
        };
        QVariantMap twice = sample();
        // QMap's own insert() would replace the first "Name"; the one of QMultiMap adds a second
        // entry beside it.
        static_cast<QMultiMap<QString, QVariant> &>(twice).insert(QStringLiteral("Name"),
                                                                  QStringLiteral("second"));
        QTest::newRow("a key twice") << twice;
        QVariantMap records;
        QVariantList list;
        // Fifty equal records, so that each of their keys comes back again and again in the same
        // bytes.
        for (int i = 0; i < 50; ++i)
            list.append(sample());
        records.insert(QStringLiteral("Records"), list);
        QTest::newRow("repeated keys") << records;
    }

    // Checking and reading in one pass gives what checking and then
    // streaming gave, with numbers packed or not.
    void readsWhatTheDataStreamReads()
    {
        QFETCH(QVariantMap, map);
        // The read must start after the 4 bytes of the head and stop where the map ends, leaving
        // the tail alone.
        QByteArray const bytes = QByteArray("head") + streamed(map) + QByteArray("tail");

        QVariantMap expected;
        QVERIFY(checkedThenStreamed(bytes, 4, expected));
        QVariantMap plain;
        QVERIFY(readVariantMap(bytes, 4, plain));
        // Compared as bytes, which also hold each value's type and null flag; comparing variants
        // could take an int 1 and a double 1.0 as equal.
        QCOMPARE(streamed(plain), streamed(expected));
        // keys() lists a key as often as it stands in the map, so a lost duplicate shows here.
        QCOMPARE(plain.keys(), expected.keys());
        QCOMPARE(plain.size(), expected.size());

        QVariantMap packed;
        // With packing on, the types differ from the reference, so the packed lists are turned
        // back before the comparison.
        QVERIFY(readVariantMap(bytes, 4, packed, true));
        QCOMPARE(streamed(unpacked(packed).toMap()), streamed(expected));
    }

    void numberListsArePacked()
    {
        QVariantMap map = sample();
        QVariantMap packed;
        QVERIFY(readVariantMap(streamed(map), 0, packed, true));
        QVariant const amplitudes = packed.value("Spectrum").toMap().value("Amplitudes");
        // The type is checked first because the conversions below would succeed for a plain list
        // too.
        QCOMPARE(amplitudes.userType(), qMetaTypeId<QVector<double>>());
        QCOMPARE(amplitudes.value<QVector<double>>(), QVector<double>({ 0.5, -1.25, 1e300, 0.0 }));
        // Readers that take the list as a list see the numbers.
        QCOMPARE(amplitudes.toList(), QVariantList({ 0.5, -1.25, 1e300, 0.0 }));
        QCOMPARE(amplitudes.value<QVariantList>(), QVariantList({ 0.5, -1.25, 1e300, 0.0 }));
        // The int and the text in this list rule out packing.
        QCOMPARE(packed.value("Mixed").userType(), int(QMetaType::QVariantList));

        QVariantMap plain;
        QVERIFY(readVariantMap(streamed(map), 0, plain));
        // Without the flag, the same list stays a list of variants.
        QCOMPARE(plain.value("Spectrum").toMap().value("Amplitudes").userType(),
                 int(QMetaType::QVariantList));
    }

    // Damaged bytes: refused exactly where checking and streaming refused
    // them, and read alike where they were accepted.
    void damagedBytesAreReadAsBefore()
    {
        QVariantMap records;
        QVariantList list;
        for (int i = 0; i < 3; ++i)
            list.append(sample());
        records.insert(QStringLiteral("Records"), list);
        QByteArray const good = streamed(records);

        // Tries each proper prefix, from no bytes up to all but the last; each must be refused and
        // leave the map empty.
        for (int length = 0; length < good.size(); ++length) {
            QVariantMap map;
            QVERIFY2(!readVariantMap(good.left(length), 0, map, true),
                     qPrintable(QString::number(length)));
            QVERIFY(map.isEmpty());
        }

        // A fixed seed gives the same damage on each run, so a failing round can be repeated.
        QRandomGenerator random(19);
        int accepted = 0;
        for (int round = 0; round < 3000; ++round) {
            QByteArray bytes = good;
            // bounded(3) gives 0 to 2, hence one to three changes. A change may hit the same place
            // twice or write the value already there.
            int const changes = 1 + random.bounded(3);
            for (int i = 0; i < changes; ++i)
                bytes[random.bounded(bytes.size())] = char(random.bounded(256));
            QVariantMap before;
            QVariantMap now;
            bool const old = checkedThenStreamed(bytes, 0, before);
            // The reference decides what is right, whether it accepts the bytes or refuses them.
            QCOMPARE(readVariantMap(bytes, 0, now), old);
            if (old) {
                ++accepted;
                QCOMPARE(streamed(now), streamed(before));
            } else {
                QVERIFY(now.isEmpty());
            }
        }
        // Most single changes hit numbers and text, which stay readable.
        QVERIFY(accepted > 100);
    }

    // Bytes read while another thread still fills them give what the
    // complete bytes give, damaged or not; bytes that stop coming early are
    // refused.
    void arrivingBytesAreReadAsWhole()
    {
        QByteArray const good = threeRecordsAfterAHead();

        QRandomGenerator random(23);
        for (int round = 0; round < 300; ++round) {
            QByteArray source = good;
            // Round 0 keeps the bytes whole. Later rounds change one byte from index 4 on, since
            // the head is not part of the map.
            if (round > 0)
                source[4 + random.bounded(source.size() - 4)] = char(random.bounded(256));
            for (bool pack : { false, true }) {
                QVariantMap whole;
                bool const accepted = readVariantMap(source, 4, whole, pack);
                // Has its full size from the start, so the size says nothing about what has
                // arrived; only waitFor() does.
                QByteArray target(source.size(), '\0');
                QVariantMap read;
                bool arrived;
                {
                    // The block makes the destructor join the thread before the next target is
                    // made. After a refusal the thread may still be copying.
                    Arriving arriving(source, target, source.size());
                    arrived = readVariantMap(target, 4, read, pack, &arriving);
                }
                QCOMPARE(arrived, accepted);
                // Holds for refused bytes as well, where both maps must be empty.
                QCOMPARE(streamed(unpacked(read).toMap()), streamed(unpacked(whole).toMap()));
            }
        }

        QByteArray target(good.size(), '\0');
        QVariantMap read;
        // Stops one byte short, while `target` already has its full size with a 0 in the last
        // place. A reader that went by the size alone would take that 0 for data.
        Arriving arriving(good, target, good.size() - 1);
        QVERIFY(!readVariantMap(target, 4, read, true, &arriving));
        QVERIFY(read.isEmpty());
    }

    // Values that Qt's data stream reads (a date and time, a colour) are
    // taken from the bytes waited for, not from bytes still to come.
    void onlyBytesWaitedForAreRead()
    {
        QByteArray const good = threeRecordsAfterAHead();
        for (bool pack : { false, true }) {
            QVariantMap whole;
            QVERIFY(readVariantMap(good, 4, whole, pack));
            QByteArray target(good.size(), '\0');
            CorvaneTesting::BytesOnDemand onDemand(good, target);
            QVariantMap read;
            // A byte used before it was waited for may still be the 0 that `target` was filled
            // with, which shows as a difference below.
            QVERIFY(readVariantMap(target, 4, read, pack, &onDemand));
            QCOMPARE(streamed(unpacked(read).toMap()), streamed(unpacked(whole).toMap()));
        }
    }

    // A map read while the list at a path of keys is handed out: the
    // elements are the list that the map's value() names there (as the
    // whole reading gives it), and the map is what the whole reading gives
    // of the same bytes with that list empty. When the list is not there,
    // or a later entry of the path's keys stands instead, that is said,
    // and without a list the map is the whole map.
    void handedOutListIsTheMapsList_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // The same map with an empty list where one is handed out, as finish() should give it. It
        // stays empty in the rows where a later entry stands instead, since the map is not
        // compared there.
        QTest::addColumn<QByteArray>("emptied");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<int>("count");

        QVariantList three;
        for (int i = 0; i < 3; ++i)
            three.append(sample());
        QByteArray const list = variantBytes(three);
        QByteArray const empty = variantBytes(QVariantList());
        QByteArray const one = variantBytes(QVariantList { sample() });
        QByteArray const text = variantBytes(QStringLiteral("x"));
        QByteArray const number = variantBytes(2);
        // Puts an entry before and one after the records, so that the reader has to collect the
        // map's other entries on both sides of the list.
        auto context = [](QByteArray const &records) {
            return mapVariantBytes(
                { { "A", variantBytes(1) }, { "Records", records }, { "Z", variantBytes(2) } });
        };
        auto top = [&](Entries const &entries) { return mapBytes(entries); };
        int const handed = StreamedVariantMap::HandedOut;
        int const none = StreamedVariantMap::NoList;
        int const overridden = StreamedVariantMap::Overridden;

        QTest::newRow("as written")
            << top({ { "A", number }, { "Context", context(list) }, { "Zz", text } })
            << top({ { "A", number }, { "Context", context(empty) }, { "Zz", text } }) << handed
            << 3;
        // An empty list still counts as handed out, although next() gives no element.
        QTest::newRow("an empty list") << top({ { "Context", context(empty) } })
                                       << top({ { "Context", context(empty) } }) << handed << 0;
        // The whole reading packs such a list, but here its numbers come out one by one, so the
        // count is 2.
        QTest::newRow("numbers only")
            << top({ { "Context", context(variantBytes(QVariantList { 1.5, 2.5 })) } })
            << top({ { "Context", context(empty) } }) << handed << 2;
        QTest::newRow("no list") << top({ { "A", number } }) << top({ { "A", number } }) << none
                                 << 0;
        QTest::newRow("records of another kind")
            << top({ { "Context", context(text) } }) << top({ { "Context", context(text) } })
            << none << 0;
        // A list marked null is not handed out but read into the map, where its flag is kept.
        QTest::newRow("records marked null")
            << top({ { "Context", context(variantBytes(QVariant(QVariant::List))) } })
            << top({ { "Context", context(variantBytes(QVariant(QVariant::List))) } }) << none << 0;
        // The hash does hold "Records", but it is not a map, so the path ends there and the hash
        // is read as an ordinary value.
        QByteArray const hash = variantBytes(QVariantHash { { "Records", three } });
        QTest::newRow("context of another kind")
            << top({ { "Context", hash } }) << top({ { "Context", hash } }) << none << 0;
        QTest::newRow("records off the path") << top({ { "Other", context(list) } })
                                              << top({ { "Other", context(list) } }) << none << 0;
        // The text under the path's key is read into the map and does not stop the later list from
        // being handed out.
        QByteArray const twice
            = mapVariantBytes({ { "Records", text }, { "Records", one }, { "Z", number } });
        QTest::newRow("records twice, the list later")
            << top({ { "Context", twice } })
            << top({ { "Context",
                       mapVariantBytes(
                           { { "Records", text }, { "Records", empty }, { "Z", number } }) } })
            << handed << 1;
        // The one element is already out when the text under the same key arrives. value() gives
        // the later entry, so the outcome is Overridden with a count of 1.
        QTest::newRow("records twice, the list first")
            << top({ { "Context", mapVariantBytes({ { "Records", one }, { "Records", text } }) } })
            << QByteArray() << overridden << 1;
        // The first "Context" is on the path but holds no records, so the search goes on into the
        // second one.
        QTest::newRow("context twice, the records later")
            << top({ { "Context", mapVariantBytes({ { "Z", number } }) },
                     { "Context", context(list) } })
            << top({ { "Context", mapVariantBytes({ { "Z", number } }) },
                     { "Context", context(empty) } })
            << handed << 3;
        // The second "Context" is empty but hides the first, so the three elements handed out can
        // no longer be reached through value().
        QTest::newRow("context twice, the records first")
            << top({ { "Context", context(list) }, { "Context", mapVariantBytes({}) } })
            << QByteArray() << overridden << 3;
        // A later entry of any kind overrides, even a number at a place where the path needs a
        // map.
        QTest::newRow("context twice, the later a number")
            << top({ { "Context", context(one) }, { "Context", number } }) << QByteArray()
            << overridden << 1;
    }

    void handedOutListIsTheMapsList()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, emptied);
        QFETCH(int, outcome);
        QFETCH(int, count);
        QStringList const path { QStringLiteral("Context"), QStringLiteral("Records") };

        QVariantMap whole;
        // Packing is on, as in handOut(), so that both readings treat number lists alike.
        QVERIFY(readVariantMap(bytes, 0, whole, true));
        HandedOut const read = handOut(bytes, path);
        QVERIFY(read.finished);
        QCOMPARE(int(read.outcome), outcome);
        QCOMPARE(read.elements.size(), count);
        if (outcome == StreamedVariantMap::HandedOut) {
            // value() gives the entry written last, which is the one the handed-out list must
            // match when a key stands twice.
            QVariant const named = whole.value(path.at(0)).toMap().value(path.at(1));
            // toList() also covers a list that the whole reading packed, so both sides are plain
            // lists.
            QCOMPARE(variantBytes(unpacked(QVariant(read.elements))),
                     variantBytes(unpacked(named.toList())));
            QVariantMap rest;
            QVERIFY(readVariantMap(emptied, 0, rest, true));
            QCOMPARE(streamed(unpacked(read.map).toMap()), streamed(unpacked(rest).toMap()));
        } else if (outcome == StreamedVariantMap::NoList) {
            // An overridden list has no check of its map here; its outcome and its number of
            // elements are checked above.
            QCOMPARE(streamed(unpacked(read.map).toMap()), streamed(unpacked(whole).toMap()));
        }

        // The same while the bytes arrive.
        QByteArray target(bytes.size(), '\0');
        // Declared outside the block, so that the results are compared after the thread has been
        // joined.
        HandedOut arrived;
        {
            Arriving arriving(bytes, target, bytes.size());
            arrived = handOut(bytes, path, &arriving, &target);
        }
        QVERIFY(arrived.finished);
        QCOMPARE(int(arrived.outcome), outcome);
        // The complete reading has been checked above and now serves as the reference for the
        // arriving one.
        QCOMPARE(variantBytes(unpacked(QVariant(arrived.elements))),
                 variantBytes(unpacked(QVariant(read.elements))));
        QCOMPARE(streamed(unpacked(arrived.map).toMap()), streamed(unpacked(read.map).toMap()));
    }

    // An element is handed out once its own bytes have come, before the
    // bytes after it are waited for.
    void elementsComeBeforeTheRest()
    {
        QVariantList list;
        // With fifty equal records, one is about a fiftieth of the bytes, well below the tenth
        // allowed further down.
        for (int i = 0; i < 50; ++i)
            list.append(sample());
        QVariantMap context;
        context.insert(QStringLiteral("Records"), list);
        QVariantMap map;
        map.insert(QStringLiteral("Context"), context);
        QByteArray const bytes = streamed(map);
        QByteArray target(bytes.size(), '\0');
        CorvaneTesting::BytesOnDemand onDemand(bytes, target);
        StreamedVariantMap stream(target, 0, true, &onDemand,
                                  { QStringLiteral("Context"), QStringLiteral("Records") });
        QVariant element;
        QVERIFY(stream.next(element));
        QCOMPARE(streamed(unpacked(element).toMap()), streamed(sample()));
        // Waiting for 0 bytes asks for nothing new, so the result tells how many had been supplied
        // when the first element came out.
        int const afterFirst = onDemand.waitFor(0);
        QVERIFY2(afterFirst < bytes.size() / 10,
                 qPrintable(QStringLiteral("%1 of %2 bytes").arg(afterFirst).arg(bytes.size())));
        QVariantMap rest;
        // Reads and drops the 49 elements not asked for, then the rest of the map.
        QVERIFY(stream.finish(rest));
        // The map ends with the last byte, so reading it to the end must have called for all of
        // them.
        QCOMPARE(onDemand.waitFor(0), bytes.size());
    }

    // Damaged bytes: a map read with a list handed out is refused where the
    // whole reading refuses it, and otherwise gives the same map and list.
    void damagedBytesHandOutAsTheWholeReads()
    {
        QVariantList list;
        for (int i = 0; i < 3; ++i)
            list.append(sample());
        QVariantMap context;
        context.insert(QStringLiteral("Records"), list);
        // This entry and "A" below lie outside the list, so that damage can also hit the maps
        // around it.
        context.insert(QStringLiteral("Z"), 1);
        QVariantMap map;
        map.insert(QStringLiteral("Context"), context);
        map.insert(QStringLiteral("A"), 2);
        QByteArray const good = streamed(map);
        QStringList const path { QStringLiteral("Context"), QStringLiteral("Records") };

        QRandomGenerator random(29);
        int handed = 0;
        for (int round = 0; round < 3000; ++round) {
            QByteArray bytes = good;
            int const changes = 1 + random.bounded(3);
            for (int i = 0; i < changes; ++i)
                bytes[random.bounded(bytes.size())] = char(random.bounded(256));
            // Every fifth round also cuts the end off. bounded() stays below the size, so at least
            // one byte is lost.
            if (round % 5 == 0)
                bytes.truncate(random.bounded(bytes.size()));
            QVariantMap whole;
            bool const accepted = readVariantMap(bytes, 0, whole, true);
            HandedOut const read = handOut(bytes, path);
            // Handing out elements early must not change the verdict: damage found after the list
            // still makes finish() refuse the whole.
            QCOMPARE(read.finished, accepted);
            if (!accepted) {
                QVERIFY(read.map.isEmpty());
                continue;
            }
            // Damage may also turn another key into one of the path's, so that the list is
            // overridden. Its elements are then not the map's value, and nothing more is compared.
            if (read.outcome == StreamedVariantMap::HandedOut) {
                ++handed;
                QVariant const named = whole.value(path.at(0)).toMap().value(path.at(1));
                QCOMPARE(variantBytes(unpacked(QVariant(read.elements))),
                         variantBytes(unpacked(named.toList())));
            } else if (read.outcome == StreamedVariantMap::NoList) {
                QCOMPARE(streamed(unpacked(read.map).toMap()), streamed(unpacked(whole).toMap()));
            }
        }
        // Guards against a run in which nearly all bytes are refused and the comparison of lists
        // is hardly made.
        QVERIFY(handed > 100);
    }

    void countsBeyondTheBytesAreRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // A map of one entry "k" holding a list that announces 2^31-1 numbers.
        QTest::newRow("list") << QByteArray::fromHex("00000001"
                                                     "00000002006b"
                                                     "0000000900"
                                                     "7fffffff"
                                                     "00000006003ff0000000000000");
        // Announces 2^31-1 entries but holds only the key "k" of the first, so the count must be
        // refused before room is made for it.
        QTest::newRow("map") << QByteArray::fromHex("7fffffff00000002006b");
        // One entry whose key claims 3 bytes. Texts are stored as 16-bit units, so an odd length
        // cannot be right, and only 2 bytes follow.
        QTest::newRow("odd text") << QByteArray::fromHex("00000001000000030000");
        // No bytes at all: not even the count can be read.
        QTest::newRow("before the start") << QByteArray();
    }

    void countsBeyondTheBytesAreRefused()
    {
        QFETCH(QByteArray, bytes);
        QVariantMap map;
        QVERIFY(!readVariantMap(bytes, 0, map, true));
        // Starts one byte past the end, which must be refused without reading; for the empty row
        // this is position 1.
        QVERIFY(!readVariantMap(bytes, bytes.size() + 1, map));
        QVERIFY(map.isEmpty());
    }
};

VISTREL_TEST(tst_VariantReading)
#include "tst_variantreading.moc"
