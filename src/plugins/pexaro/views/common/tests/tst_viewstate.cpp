#include <pexaro/views/common/viewstate.h>

#include <testsupport/testregistry.h>

#include <QDataStream>
#include <QTest>

#include <limits>

using Pexaro::Internal::ViewState;

namespace {

QByteArray streamed(QVariant const &value)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(12);
    stream << value;
    return bytes;
}

QVariantMap sample()
{
    QVariantMap fields;
    fields.insert(QStringLiteral("7"), QByteArray("field state"));
    QVariantMap map;
    map.insert(QStringLiteral("InsertMode"), ViewState::shortValue(1));
    map.insert(QStringLiteral("Normalize"), true);
    map.insert(QStringLiteral("Level"), 87.5);
    map.insert(QStringLiteral("Fields"), fields);
    return map;
}

} // namespace

// The one reader of the views' saved states: a whole map or nothing.
class TestViewState : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip()
    {
        QByteArray const bytes = ViewState::write(sample());
        // The stream a view writes is one variant of a map, version 12.
        QCOMPARE(bytes, streamed(QVariant(sample())));
        QVariantMap map;
        QVERIFY(ViewState::read(bytes, map));
        QCOMPARE(map, sample());
        QCOMPARE(map.value(QStringLiteral("InsertMode")).userType(), int(QMetaType::Short));
    }

    void refusedWhole_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QByteArray const good = ViewState::write(sample());
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("garbage") << QByteArray("not a view state at all");
        QTest::newRow("truncated") << good.left(good.size() - 3);
        QTest::newRow("bytes left over") << good + QByteArray("\0\0\0\1", 4);
        QTest::newRow("an int") << streamed(QVariant(42));
        QTest::newRow("a list") << streamed(QVariant(QStringList { "a", "b" }));
        QTest::newRow("an invalid variant") << streamed(QVariant());
        // A map announcing two billion entries in a few bytes.
        QByteArray huge = streamed(QVariant(QVariantMap()));
        huge.chop(4);
        huge.append(QByteArray("\x7f\xff\xff\xff", 4));
        QTest::newRow("huge count") << huge;
        // A map announcing two entries and holding one.
        QVariantMap one;
        one.insert(QStringLiteral("A"), 1);
        QByteArray shortMap = streamed(QVariant(one));
        shortMap[8] = 2;
        QTest::newRow("missing entry") << shortMap;
    }

    void refusedWhole()
    {
        QFETCH(QByteArray, bytes);
        QVariantMap map;
        map.insert(QStringLiteral("kept"), 1);
        QVERIFY(!ViewState::read(bytes, map));
        QCOMPARE(map.keys(), QStringList { QStringLiteral("kept") });
    }

    void numbersConvert_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("asShort");
        QTest::addColumn<double>("asDouble");
        QTest::newRow("short") << ViewState::shortValue(3) << 3 << 3.0;
        QTest::newRow("bool") << QVariant(true) << 1 << 1.0;
        QTest::newRow("int") << QVariant(-2) << -2 << -2.0;
        QTest::newRow("text number") << QVariant(QStringLiteral("12")) << 12 << 12.0;
        QTest::newRow("text") << QVariant(QStringLiteral("abc")) << 0 << -1.0;
        QTest::newRow("missing") << QVariant() << 0 << -1.0;
        QTest::newRow("beyond a short") << QVariant(100000) << 0 << 100000.0;
        QTest::newRow("nan") << QVariant(std::numeric_limits<double>::quiet_NaN()) << 0 << -1.0;
        QTest::newRow("infinity") << QVariant(std::numeric_limits<double>::infinity()) << 0 << -1.0;
    }

    void numbersConvert()
    {
        QFETCH(QVariant, value);
        QFETCH(int, asShort);
        QFETCH(double, asDouble);
        QCOMPARE(int(ViewState::toShort(value)), asShort);
        QCOMPARE(ViewState::toFiniteDouble(value, -1.0), asDouble);
    }
};

VISTREL_TEST(TestViewState)
#include "tst_viewstate.moc"
