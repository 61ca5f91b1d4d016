#include <corvane/model/objectcounts.h>

#include <testsupport/testregistry.h>

#include <QTest>

#include <map>
#include <random>
#include <vector>

using namespace Application;

namespace {

// Aligned as the objects counted (QObjects) are: the table keeps a count
// in the bits the alignment leaves clear.
struct alignas(8) Item
{
    int payload = 0;
};

// What the table holds, checked object by object against counts kept in a
// plain ordered map.
void compareWith(ObjectCounts<Item> const &counts, std::map<Item const *, int> const &expected,
                 std::vector<Item> const &items)
{
    for (Item const &item : items) {
        auto const found = expected.find(&item);
        int const wanted = found == expected.end() ? 0 : found->second;
        QCOMPARE(counts.value(&item), wanted);
        QCOMPARE(counts.contains(&item), wanted > 0);
    }
    QCOMPARE(counts.size(), int(expected.size()));
    std::map<Item const *, int> seen;
    counts.forEach([&seen](Item *item, int count) { seen[item] += count; });
    QVERIFY(seen == expected);
}

} // namespace

class tst_ObjectCounts : public QObject
{
    Q_OBJECT

private slots:
    // Counts go up and down by any step and end at nothing, never below.
    void countsByChanges_data()
    {
        QTest::addColumn<QVector<int>>("changes");
        QTest::addColumn<QVector<int>>("afterEach");
        QTest::newRow("one in, one out") << QVector<int> { 1, -1 } << QVector<int> { 1, 0 };
        QTest::newRow("twice in") << QVector<int> { 1, 1, -1 } << QVector<int> { 1, 2, 1 };
        QTest::newRow("down from nothing") << QVector<int> { -1, 2 } << QVector<int> { 0, 2 };
        QTest::newRow("past nothing") << QVector<int> { 3, -5, 1 } << QVector<int> { 3, 0, 1 };
        QTest::newRow("no change") << QVector<int> { 0, 4, 0 } << QVector<int> { 0, 4, 4 };
        // A count above seven stands beside the slot, and back in it below.
        QTest::newRow("past seven and back")
            << QVector<int> { 7, 1, -1, 1, 4, -6, 2 } << QVector<int> { 7, 8, 7, 8, 12, 6, 8 };
        QTest::newRow("large from the start, then gone")
            << QVector<int> { 40, -39, 100, -101, 3 } << QVector<int> { 40, 1, 101, 0, 3 };
    }
    void countsByChanges()
    {
        QFETCH(QVector<int>, changes);
        QFETCH(QVector<int>, afterEach);
        Item item;
        Item other;
        ObjectCounts<Item> counts;
        counts.add(&other, 1);
        for (int i = 0; i < changes.size(); ++i) {
            QCOMPARE(counts.add(&item, changes.at(i)), afterEach.at(i));
            QCOMPARE(counts.value(&item), afterEach.at(i));
            QCOMPARE(counts.size(), afterEach.at(i) > 0 ? 2 : 1);
        }
        QCOMPARE(counts.value(&other), 1);
    }

    // Thousands of objects side by side (as a long session's measurements
    // stand in memory), counted up and down in a random order, so that
    // they come and go many times: each keeps its own count through the
    // growth of the table and the entries moved back into the holes
    // removals leave, also where a run of taken slots wraps round the end.
    void manyObjects_data()
    {
        QTest::addColumn<int>("objects");
        QTest::addColumn<int>("lowestStep");
        QTest::newRow("growing") << 5000 << -2;
        QTest::newRow("coming and going") << 3000 << -3;
        QTest::newRow("few, often gone") << 40 << -4;
    }
    void manyObjects()
    {
        QFETCH(int, objects);
        QFETCH(int, lowestStep);
        std::vector<Item> items(static_cast<size_t>(objects));
        std::map<Item const *, int> expected;
        ObjectCounts<Item> counts;
        std::mt19937 random(97);
        std::uniform_int_distribution<size_t> pick(0, items.size() - 1);
        std::uniform_int_distribution<int> step(lowestStep, 3);
        for (int round = 1; round <= 60000; ++round) {
            Item const *item = &items[pick(random)];
            int const change = step(random);
            int &wanted = expected[item];
            wanted = std::max(0, wanted + change);
            if (wanted == 0)
                expected.erase(item);
            counts.add(item, change);
            if (round % 10000 == 0)
                compareWith(counts, expected, items);
        }
        for (size_t i = 0; i < items.size(); i += 3)
            QCOMPARE(counts.remove(&items[i]), expected.erase(&items[i]) == 1);
        compareWith(counts, expected, items);
        QVERIFY(!counts.remove(&items[0]));
    }

    // The address alone counts, also of nothing; a cleared table forgets
    // all and counts again.
    void nullAndClear()
    {
        std::vector<Item> items(20);
        ObjectCounts<Item> counts;
        QVERIFY(counts.isEmpty());
        QCOMPARE(counts.value(nullptr), 0);
        counts.add(nullptr, 2);
        counts.reserve(100);
        for (Item const &item : items)
            counts.add(&item, 1);
        QCOMPARE(counts.value(nullptr), 2);
        QCOMPARE(counts.size(), 21);
        QVERIFY(counts.remove(nullptr));
        QVERIFY(!counts.remove(nullptr));
        QCOMPARE(counts.size(), 20);
        counts.clear();
        QVERIFY(counts.isEmpty());
        QCOMPARE(counts.value(&items[3]), 0);
        counts.add(&items[3], 1);
        QCOMPARE(counts.value(&items[3]), 1);
        QCOMPARE(counts.size(), 1);
    }
};

VISTREL_TEST(tst_ObjectCounts)
#include "tst_objectcounts.moc"
