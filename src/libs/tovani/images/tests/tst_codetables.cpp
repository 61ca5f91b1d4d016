/*
 * Checks the converters between stored 16-bit codes and enum values against hand-written tables,
 * in both directions. Each converter pair is wrapped as plain int functions and joined by position
 * with its expected pairs and fallbacks, giving one data row per enum. The test then probes a
 * range of numbers through both functions and compares them with a simple look-up. Two further
 * tests cover the filter slots that do not map straight through and the texts of the meter
 * emulations.
 */
#include <tovani/images/codetables.h>

#include <testsupport/testregistry.h>

#include <QTest>

#include <functional>
#include <limits>

using namespace Tovani;

namespace {

using ToFunction = std::function<int(short)>;
using FromFunction = std::function<int(int)>;

// Hides the enum type behind an int result, so converters of different enums fit in one list. The
// lambda holds a copy of the function pointer.
template<typename Enum> ToFunction to(Enum (*convert)(short))
{
    return [convert](short code) { return int(convert(code)); };
}

// The int is cast to the enum without a check, so numbers that no enumerator may have can be
// probed as well.
template<typename Enum> FromFunction from(short (*convert)(Enum))
{
    return [convert](int value) { return int(convert(Enum(value))); };
}

// One converter pair under test; the name becomes the data row's name and must equal that of the
// Expected entry at the same position.
struct Table
{
    char const *name;
    ToFunction toValue;
    FromFunction toCode;
};

// Codes and values are probed over this range, beyond every listed one,
// negative ones included.
int const probeLow = -3;
int const probeHigh = 110;

using CodePairs = QList<QPair<int, int>>;

} // namespace

// QVariant-based test columns need these types known to the meta-type system. CodePairs needs no
// line of its own, as Qt covers QList and QPair of known types itself.
Q_DECLARE_METATYPE(ToFunction)
Q_DECLARE_METATYPE(FromFunction)

class TestCodeTables : public QObject
{
    Q_OBJECT

private:
    // The order must match expectations(), since the two lists are joined by index. A new enum
    // needs an entry at the same place in both.
    static QList<Table> tables()
    {
        return {
            { "ColorimeterType", to(convertToColorimeterType), from(convertFromColorimeterType) },
            { "PhotometricType", to(convertToPhotometricType), from(convertFromPhotometricType) },
            { "RadiometricType", to(convertToRadiometricType), from(convertFromRadiometricType) },
            { "AccessoryType", to(convertToAccessoryType), from(convertFromAccessoryType) },
            { "ColorimeterMode", to(convertToColorimeterMode), from(convertFromColorimeterMode) },
            { "SensorMode", to(convertToSensorMode), from(convertFromSensorMode) },
            { "SensorId", to(convertToSensorId), from(convertFromSensorId) },
            { "SensorType", to(convertToSensorType), from(convertFromSensorType) },
            { "RangeMode", to(convertToRangeMode), from(convertFromRangeMode) },
            { "NDFilterMode", to(convertToNDFilterMode), from(convertFromNDFilterMode) },
            { "SyncMode", to(convertToSyncMode), from(convertFromSyncMode) },
            { "ViewShutterMode", to(convertToViewShutterMode), from(convertFromViewShutterMode) },
            { "MeasureShutterMode", to(convertToMeasureShutterMode),
              from(convertFromMeasureShutterMode) },
            { "ExposureMode", to(convertToExposureMode), from(convertFromExposureMode) },
            { "SensitivityMode", to(convertToSensitivityMode), from(convertFromSensitivityMode) },
            { "EnergyMode", to(convertToEnergyMode), from(convertFromEnergyMode) },
            { "TriggerMode", to(convertToTriggerMode), from(convertFromTriggerMode) },
            { "SmartDarkMode", to(convertToSmartDarkMode), from(convertFromSmartDarkMode) },
            { "AnalogOutputMode", to(convertToAnalogOutputMode),
              from(convertFromAnalogOutputMode) },
            { "TemporalMode", to(convertToTemporalMode), from(convertFromTemporalMode) },
            { "AverageMode", to(convertToAverageMode), from(convertFromAverageMode) },
            { "NetworkMode", to(convertToNetworkMode), from(convertFromNetworkMode) },
            { "UserCorrectionMode", to(convertToUserCorrectionMode),
              from(convertFromUserCorrectionMode) },
            { "SensorHeaterMode", to(convertToSensorHeaterMode),
              from(convertFromSensorHeaterMode) },
            { "MeterEmulation", to(convertToMeterEmulation), from(convertFromMeterEmulation) },
            { "FilterType", to(convertToFilterType), from(convertFromFilterType) },
        };
    }

    // name, listed pairs code -> value with the fallback for every other code,
    // listed pairs value -> code with the fallback for every other value.
    struct Expected
    {
        char const *name;
        QList<QPair<int, int>> toValue;
        int toFallback;
        QList<QPair<int, int>> toCode;
        int codeFallback;
    };

    // The two directions are listed separately because they are not always inverses. SensorMode
    // maps codes 0 to 3 to value 0, yet value 0 goes back to code 0. ColorimeterType turns code 0
    // into 100, while value 100 is unlisted and falls back to code 0. NetworkMode stores value 0
    // as code 4, which reads back as 0 through the fallback.
    static QList<Expected> expectations()
    {
        return {
            { "ColorimeterType",
              { { 0, 100 }, { 1, 101 }, { 2, 102 } },
              -1,
              { { 101, 1 }, { 102, 2 } },
              0 },
            { "PhotometricType",
              { { 0, 0 }, { 1, 1 }, { 2, 2 }, { 3, 3 } },
              -1,
              { { 0, 0 }, { 1, 1 }, { 2, 2 }, { 3, 3 } },
              4 },
            { "RadiometricType",
              { { 0, 0 }, { 1, 1 }, { 2, 2 }, { 3, 3 } },
              -1,
              { { 0, 0 }, { 1, 1 }, { 2, 2 }, { 3, 3 } },
              4 },
            { "AccessoryType", { { 1, 1 } }, 0, { { 1, 1 } }, 0 },
            { "ColorimeterMode", { { 0, 0 }, { 1, 1 }, { 2, 2 } }, -1, { { 1, 1 }, { 2, 2 } }, 0 },
            { "SensorMode", { { 0, 0 }, { 1, 0 }, { 2, 0 }, { 3, 0 } }, -1, { { 0, 0 } }, 1 },
            { "SensorId", { { 1, 1 }, { 2, 2 } }, 0, { { 1, 1 }, { 2, 2 } }, 0 },
            { "SensorType", { { 2, 1 }, { 3, 2 } }, 0, { { 0, 1 }, { 1, 2 } }, 3 },
            { "RangeMode", { { 0, 0 }, { 1, 1 } }, -1, { { 1, 1 } }, 0 },
            { "NDFilterMode", { { 0, 0 }, { 1, 1 } }, -1, { { 1, 1 } }, 0 },
            { "SyncMode",
              { { 1, 0 }, { 2, 1 }, { 3, 2 }, { 4, 3 }, { 5, 4 } },
              -1,
              { { 0, 1 }, { 1, 2 }, { 2, 3 }, { 3, 4 }, { 4, 5 } },
              0 },
            { "ViewShutterMode", { { 0, 0 } }, 1, { { 0, 0 } }, 1 },
            { "MeasureShutterMode", { { 0, 0 } }, 1, { { 0, 0 } }, 1 },
            { "ExposureMode",
              { { 0, 0 }, { 1, 1 }, { 2, 2 }, { 3, 3 } },
              -1,
              { { 1, 1 }, { 2, 2 }, { 3, 3 } },
              0 },
            { "SensitivityMode", { { 0, 0 }, { 1, 1 } }, -1, { { 1, 1 } }, 0 },
            { "EnergyMode", { { 0, 0 }, { 1, 1 } }, -1, { { 1, 1 } }, 0 },
            { "TriggerMode", { { 0, 0 }, { 1, 1 } }, -1, { { 1, 1 } }, 0 },
            { "SmartDarkMode", {}, -1, {}, 0 },
            { "AnalogOutputMode", {}, -1, {}, 0 },
            { "TemporalMode", { { 1, 0 } }, -1, { { 0, 1 } }, 0 },
            { "AverageMode", {}, -1, {}, 0 },
            { "NetworkMode",
              { { 1, 3 }, { 2, 1 }, { 3, 2 } },
              0,
              { { 0, 4 }, { 1, 2 }, { 2, 3 }, { 3, 1 } },
              -1 },
            { "UserCorrectionMode", { { 1, 0 }, { 2, 1 } }, -1, { { 0, 1 }, { 1, 2 } }, 0 },
            { "SensorHeaterMode", { { 0, 0 }, { 1, 1 }, { 2, 2 } }, -1, { { 1, 1 }, { 2, 2 } }, 0 },
            { "MeterEmulation",
              { { 1, 0 }, { 2, 1 }, { 3, 2 }, { 4, 3 }, { 5, 4 }, { 6, 5 } },
              -1,
              { { 0, 1 }, { 1, 2 }, { 2, 3 }, { 3, 4 }, { 4, 5 }, { 5, 6 } },
              0 },
            { "FilterType",
              { { 0, 0 }, { 1, 1 }, { 2, 2 }, { 3, 3 }, { 4, 5 } },
              -1,
              { { 1, 1 }, { 2, 2 }, { 3, 3 }, { 4, 0 }, { 5, 4 } },
              0 },
        };
    }

    // The first matching pair wins. An empty list, as for SmartDarkMode, gives the fallback for
    // any key.
    static int lookup(QList<QPair<int, int>> const &pairs, int key, int fallback)
    {
        for (auto const &pair : pairs) {
            if (pair.first == key)
                return pair.second;
        }
        return fallback;
    }

private slots:
    // Column order and types must agree with the order of the values streamed in below. "values"
    // holds the code -> value pairs and "codes" the value -> code pairs, each named after its
    // result.
    void mapsEveryCodeAndValue_data()
    {
        QTest::addColumn<ToFunction>("toValue");
        QTest::addColumn<FromFunction>("toCode");
        QTest::addColumn<CodePairs>("values");
        QTest::addColumn<int>("valueFallback");
        QTest::addColumn<CodePairs>("codes");
        QTest::addColumn<int>("codeFallback");

        QList<Table> const functions = tables();
        QList<Expected> const expected = expectations();
        // A failed QCOMPARE returns from the function, so the loop does not index past the shorter
        // list.
        QCOMPARE(functions.size(), expected.size());
        for (int i = 0; i < functions.size(); ++i) {
            // Catches a shifted or swapped entry here, before a converter is compared with another
            // enum's numbers.
            QCOMPARE(QByteArray(functions.at(i).name), QByteArray(expected.at(i).name));
            QTest::newRow(functions.at(i).name)
                << functions.at(i).toValue << functions.at(i).toCode << expected.at(i).toValue
                << expected.at(i).toFallback << expected.at(i).toCode
                << expected.at(i).codeFallback;
        }
    }

    void mapsEveryCodeAndValue()
    {
        QFETCH(ToFunction, toValue);
        QFETCH(FromFunction, toCode);
        QFETCH(CodePairs, values);
        QFETCH(int, valueFallback);
        QFETCH(CodePairs, codes);
        QFETCH(int, codeFallback);

        // The same number serves first as a code and then as a value. For SensorType, probe 2
        // expects value 1 from code 2, and the fallback code 3 from value 2, which is unlisted.
        for (int probe = probeLow; probe <= probeHigh; ++probe) {
            QCOMPARE(toValue(short(probe)), lookup(values, probe, valueFallback));
            QCOMPARE(toCode(probe), lookup(codes, probe, codeFallback));
        }
        // The ends of the short range lie far outside the probed range and are in no list, so they
        // must reach the fallback, the lowest negative code included.
        QCOMPARE(toValue(std::numeric_limits<short>::min()), valueFallback);
        QCOMPARE(toValue(std::numeric_limits<short>::max()), valueFallback);
    }

    void filterSlotsRoundTrip()
    {
        // Filter type 4 has no code of its own: it is stored as slot 0.
        QCOMPARE(int(convertToFilterType(4)), 5);
        QCOMPARE(int(convertFromFilterType(Colorimeter::FilterType(5))), 4);
        QCOMPARE(int(convertFromFilterType(Colorimeter::FilterType(4))), 0);
        // Type 4 does not survive the round trip: it is stored as 0 and read back as type 0, while
        // type 5 goes to code 4 and returns as 5.
        QCOMPARE(int(convertToFilterType(convertFromFilterType(Colorimeter::FilterType(4)))), 0);
    }

    // Value -1, the fallback for unknown emulation codes, has a text of its own. The rows 6 and -2
    // lie just outside the known values and expect an empty text.
    void meterEmulationDescriptions_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("none") << -1 << "None";
        QTest::newRow("0") << 0 << "PR-704/705";
        QTest::newRow("1") << 1 << "PR-655/670";
        QTest::newRow("2") << 2 << "PR-730/740";
        QTest::newRow("3") << 3 << "CS-2000";
        QTest::newRow("4") << 4 << "JETI 1211";
        QTest::newRow("5") << 5 << "CS-200";
        QTest::newRow("6") << 6 << QString();
        QTest::newRow("-2") << -2 << QString();
    }

    void meterEmulationDescriptions()
    {
        QFETCH(int, value);
        QFETCH(QString, text);
        // QCOMPARE treats a null and an empty QString as equal, so the converter may return either
        // for an unknown value.
        QCOMPARE(convertToMeterEmulationDescription(Colorimeter::MeterEmulation(value)), text);
    }
};

VISTREL_TEST(TestCodeTables)
#include "tst_codetables.moc"
