// The library's chart formatters (Measurements::Internal::
// MeasurementChartFormatter) and the second build's trend chart fields of
// the same quantities, which must agree with them. Expected figures are CIE illuminant A's
// published values (x 0.44757, y 0.40745, 2856 K) and u', v' computed by hand from its tristimulus
// values.
#include "graphyxtesting.h"

#include <graphyx/measurementchartformatter.h>
#include <pexaro/views/trend/trendchartfields.h>

#include <corvane/model/measurementchartfield.h>
#include <testsupport/testregistry.h>

#include <QHash>
#include <QTest>

#include <cmath>

using GraphyxTesting::PixelReading;
using Formatter = Measurements::Internal::MeasurementChartFormatter;

namespace {

using ChartFunction = QVariant (*)(Application::IMeasurementPtr, double);

// The formatter behind each trend field name.
ChartFunction chartFunctionFor(QString const &field)
{
    static QHash<QString, ChartFunction> const functions {
        { "X", &Formatter::X },      { "Y", &Formatter::Y },       { "Z", &Formatter::Z },
        { "x", &Formatter::CIEx },   { "y", &Formatter::CIEy },    { "u'", &Formatter::CIEup },
        { "v'", &Formatter::CIEvp }, { "CCT", &Formatter::k_CCT },
    };
    return functions.value(field);
}

Application::IMeasurementPtr chartMeasurement(Spectrane::Tristimulus const &twoDegree)
{
    return GraphyxTesting::standardMeasurement(
        QStringLiteral("M1"),
        QSharedPointer<PixelReading>::create(QVector<int>(), QVector<int>(), twoDegree));
}

// Illuminant A, Y = 100.
Spectrane::Tristimulus illuminantA()
{
    return Spectrane::Tristimulus(109.850, 100.0, 35.585);
}

Application::MeasurementChartFieldPtr trendField(QString const &name)
{
    for (Application::MeasurementChartFieldPtr const &field :
         Visualization::Internal::trendChartFields())
        if (field->name() == name)
            return field;
    return {};
}

} // namespace

class TestChartFormatter : public QObject
{
    Q_OBJECT

private slots:
    void trendFieldValues_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<double>("expected");
        QTest::addColumn<double>("tolerance");
        QTest::newRow("X") << "X" << 109.850 << 1e-9;
        QTest::newRow("Y") << "Y" << 100.0 << 1e-9;
        QTest::newRow("Z") << "Z" << 35.585 << 1e-9;
        QTest::newRow("x") << "x" << 0.44757 << 5e-5;
        QTest::newRow("y") << "y" << 0.40745 << 5e-5;
        // u' = 4X / (X + 15Y + 3Z) = 439.4 / 1716.605; v' = 900 / 1716.605.
        QTest::newRow("u'") << "u'" << 0.255970 << 5e-6;
        QTest::newRow("v'") << "v'" << 0.524291 << 5e-6;
        QTest::newRow("CCT") << "CCT" << 2856.0 << 3.0;
    }

    // The formatter gives the published figures, and the chart field the
    // Trend view offers for the quantity gives the same.
    void trendFieldValues()
    {
        QFETCH(QString, field);
        QFETCH(double, expected);
        QFETCH(double, tolerance);
        Application::IMeasurementPtr const m = chartMeasurement(illuminantA());
        ChartFunction const function = chartFunctionFor(field);
        QVERIFY2(function, qPrintable(field));
        QVariant const value = function(m, 1.0);
        QCOMPARE(value.userType(), int(QMetaType::Double));
        QVERIFY2(std::fabs(value.toDouble() - expected) <= tolerance,
                 qPrintable(QString::number(value.toDouble(), 'f', 6)));
        Application::MeasurementChartFieldPtr const chartField = trendField(field);
        QVERIFY2(chartField, qPrintable(field));
        QCOMPARE(chartField->data(m).toDouble(), value.toDouble());
    }

    // Only X, Y and Z apply the factor; the chromaticity and the
    // temperature ignore it.
    void factorAppliesToTristimulusOnly()
    {
        Application::IMeasurementPtr const m = chartMeasurement(illuminantA());
        QCOMPARE(Formatter::X(m, 2.0).toDouble(), 219.7);
        QCOMPARE(Formatter::Y(m, 0.5).toDouble(), 50.0);
        QCOMPARE(Formatter::Z(m, 2.0).toDouble(), 71.17);
        QCOMPARE(Formatter::CIEx(m, 2.0), Formatter::CIEx(m, 1.0));
        QCOMPARE(Formatter::CIEvp(m, 10.0), Formatter::CIEvp(m, 1.0));
        QCOMPARE(Formatter::k_CCT(m, 3.0), Formatter::k_CCT(m, 1.0));
    }

    // No value is a gap in the chart: no reading, no tristimulus, or a
    // luminance alone (which still has its Y).
    void missingValuesAreInvalid()
    {
        Application::IMeasurementPtr const bare
            = GraphyxTesting::plainMeasurement(QStringLiteral("bare"), Meter::IReadingPtr());
        Application::IMeasurementPtr const none = chartMeasurement(Spectrane::Tristimulus());
        Application::IMeasurementPtr const luminance
            = chartMeasurement(Spectrane::Tristimulus(42.0));
        for (auto const &m : { bare, none }) {
            QVERIFY(!Formatter::X(m, 1.0).isValid());
            QVERIFY(!Formatter::Y(m, 1.0).isValid());
            QVERIFY(!Formatter::k_CCT(m, 1.0).isValid());
        }
        QCOMPARE(Formatter::Y(luminance, 1.0).toDouble(), 42.0);
        for (auto function : { &Formatter::X, &Formatter::Z, &Formatter::k_CCT, &Formatter::CIEx,
                               &Formatter::CIEy, &Formatter::CIEup, &Formatter::CIEvp })
            QVERIFY(!function(luminance, 1.0).isValid());
    }
};

VISTREL_TEST(TestChartFormatter)
#include "tst_chartformatter.moc"
