#include "measurementfixtures.h"

#include <pexaro/views/common/plot.h>
#include <pexaro/views/trend/trendplot.h>

#include <colorimeter/readings.h>
#include <corvane/model/measurement.h>
#include <corvane/model/measurementchartfield.h>
#include <corvane/model/measurementproject.h>
#include <spectrane/colorimetry/tristimulus.h>

#include <testsupport/testregistry.h>

#include <qwt_date.h>
#include <qwt_scale_div.h>
#include <qwt_text.h>

#include <QDateTime>
#include <QTest>

#include <cmath>
#include <limits>

using namespace Pexaro;
using ViewsTesting::SmallProject;

namespace {

// The value each measurement carries in its "trendValue" property; the
// time stamp is its reading's.
class PropertyField : public Application::MeasurementChartField
{
public:
    PropertyField()
        : Application::MeasurementChartField(1, "Value", "Value (units)", 1.0, QString(), true)
    { }
    QVariant data(Application::IMeasurementPtr measurement) const override
    {
        ++calls;
        return measurement ? measurement->property("trendValue") : QVariant();
    }
    mutable int calls = 0;
};

QDateTime const epochBase = QDateTime::fromString("2026-12-13T10:00:00", Qt::ISODate);

// A measurement with a luminance reading at base + `seconds` (none when
// seconds < 0) and the given trend value.
Application::IMeasurementPtr measured(QVariant const &value, int seconds)
{
    auto *m = new Application::Measurement;
    m->setName(QStringLiteral("M"));
    if (seconds >= 0) {
        m->setCount(1);
        m->setReadings({ Meter::IReadingPtr(new Colorimeter::TristimulusReading(
            10.0, Spectrane::CIE1931_2Degree, epochBase.addSecs(seconds))) });
    }
    m->setProperty("trendValue", value);
    return Application::IMeasurementPtr(m);
}

using Runs = QList<QPair<int, int>>;
QVariant const missing;

// One change of the model or the chart and what the chart holds after it:
// the samples in the order their rows came (x is the row, or in the time
// space the seconds after epochBase) and the bounding rectangle, the same.
struct Step
{
    QString change;
    QVector<QPointF> points;
    QRectF bounds;
};
using Steps = QVector<Step>;

// A measurement of `value` ("-": none) taken value * 10 seconds after
// epochBase.
Application::IMeasurementPtr measuredAt(QString const &value)
{
    if (value == QLatin1String("-"))
        return measured(missing, 0);
    double const y = value.toDouble();
    return measured(y, qRound(y * 10));
}

QString described(QVector<QPointF> const &points, QRectF const &bounds)
{
    QStringList parts;
    for (QPointF const &p : points)
        parts << QStringLiteral("(%1, %2)").arg(p.x(), 0, 'g', 15).arg(p.y());
    return parts.join(QLatin1Char(' '))
        + QStringLiteral(" in (%1, %2, %3, %4)")
              .arg(bounds.left(), 0, 'g', 15)
              .arg(bounds.top())
              .arg(bounds.width(), 0, 'g', 15)
              .arg(bounds.height());
}

} // namespace

Q_DECLARE_METATYPE(Runs)
Q_DECLARE_METATYPE(Steps)

// The trend chart: which rows become points and lines, gaps for missing
// values kept out of the axes, index and time axes, the values kept until
// something changes.
class TestTrendPlot : public QObject
{
    Q_OBJECT

private slots:
    void gaps_data()
    {
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<Runs>("runs");
        QTest::addColumn<int>("points");
        QTest::newRow("y1, missing, y3, y4")
            << QVariantList { 2.0, missing, 3.0, 4.0 } << Runs { { 0, 0 }, { 2, 3 } } << 3;
        QTest::newRow("one measurement") << QVariantList { 5.0 } << Runs { { 0, 0 } } << 1;
        QTest::newRow("minus one is a value")
            << QVariantList { -1.0, -1.0, 1.0 } << Runs { { 0, 2 } } << 3;
        QTest::newRow("missing last")
            << QVariantList { 1.0, 2.0, missing } << Runs { { 0, 1 } } << 2;
        QTest::newRow("text and infinity are missing")
            << QVariantList { QStringLiteral("n/a"), std::numeric_limits<double>::infinity(), 1.0 }
            << Runs { { 2, 2 } } << 1;
        QTest::newRow("all missing") << QVariantList { missing, missing } << Runs {} << 0;
    }

    void gaps()
    {
        QFETCH(QVariantList, values);
        QFETCH(Runs, runs);
        QFETCH(int, points);
        Application::IMeasurementList measurements;
        for (int i = 0; i < values.size(); ++i)
            measurements << measured(values.at(i), i);
        SmallProject small(SmallProject::Of { measurements });
        TrendPlot chart;
        chart.setChartField(Application::MeasurementChartFieldPtr(new PropertyField));
        chart.setModel(small.model.get());
        QCOMPARE(chart.rowCount(), values.size());
        QCOMPARE(chart.drawnRuns(), runs);
        QCOMPARE(chart.points().size(), points);
    }

    // Missing values stay out of the bounding rectangle on both axes, also
    // in time space, where a sentinel would reach back to the epoch.
    void missingValuesStayOutOfTheAxes()
    {
        SmallProject small(SmallProject::Of { { measured(10.0, 0), measured(missing, 60),
                                                measured(12.0, 120), measured(11.0, -1) } });
        TrendPlot chart;
        chart.setChartField(Application::MeasurementChartFieldPtr(new PropertyField));
        chart.setModel(small.model.get());
        QCOMPARE(chart.boundingRect(), QRectF(0, 10, 3, 2));

        chart.setXAxisSpace(DateTimeSpace);
        double const first = QwtDate::toDouble(epochBase);
        QCOMPARE(chart.boundingRect(), QRectF(first, 10, 120000, 2));
        QCOMPARE(chart.drawnRuns(), (Runs { { 0, 0 }, { 2, 2 } }));
        QCOMPARE(chart.plot()->axisTitle(QwtPlot::xBottom).text(), QStringLiteral("Time Stamp"));
        chart.plot()->replot();
        QVERIFY(chart.plot()->axisScaleDiv(QwtPlot::xBottom).lowerBound() > first - 120000);
        QVERIFY(chart.plot()->axisScaleDiv(QwtPlot::yLeft).lowerBound() > 0);

        // Any other space keeps the axis and shows nothing.
        chart.setXAxisSpace(XAxisSpace(2));
        QCOMPARE(chart.points().size(), 0);
        QCOMPARE(chart.plot()->axisTitle(QwtPlot::xBottom).text(), QStringLiteral("Time Stamp"));
        chart.setXAxisSpace(SequenceSpace);
        QCOMPARE(chart.plot()->axisTitle(QwtPlot::xBottom).text(), QStringLiteral("Index"));
    }

    // Values are read once per row and kept; a change of the row, the field
    // or the measurement reads them again.
    void valuesAreCachedUntilChanged()
    {
        SmallProject small(SmallProject::Of { { measured(1.0, 0), measured(2.0, 1) } });
        auto *field = new PropertyField;
        TrendPlot chart;
        chart.setChartField(Application::MeasurementChartFieldPtr(field));
        chart.setModel(small.model.get());
        chart.plot()->replot();
        int const afterFirst = field->calls;
        QCOMPARE(afterFirst, 2);
        chart.plot()->replot();
        chart.points();
        QCOMPARE(field->calls, afterFirst);

        auto *second = qobject_cast<Application::Measurement *>(small.measurement(1).data());
        second->setProperty("trendValue", 5.0);
        second->setColor(QColor(1, 2, 3));
        QCOMPARE(chart.points().last(), QPointF(1, 5));

        // A row inserted at the top is appended to the series, and the rows
        // below it move.
        small.project->insertMeasurement(measured(7.0, 2), 0);
        QTRY_COMPARE(chart.rowCount(), 3);
        QCOMPARE(chart.points(), (QVector<QPointF> { { 1, 1 }, { 2, 5 }, { 0, 7 } }));
        QCOMPARE(chart.boundingRect(), QRectF(0, 1, 2, 6));

        small.project->removeMeasurement(small.measurement(0));
        QCOMPARE(chart.points(), (QVector<QPointF> { { 0, 1 }, { 1, 5 } }));

        // Appended rows are read alone; the kept ones are not read again.
        chart.plot()->replot();
        int const before = field->calls;
        small.project->addMeasurement(measured(9.0, 3));
        small.project->addMeasurement(measured(missing, 4));
        small.project->addMeasurement(measured(-3.0, 5));
        QTRY_COMPARE(chart.rowCount(), 5);
        QCOMPARE(field->calls - before, 3);
        QCOMPARE(chart.boundingRect(), QRectF(0, -3, 4, 12));
        QCOMPARE(chart.points(), (QVector<QPointF> { { 0, 1 }, { 1, 5 }, { 2, 9 }, { 4, -3 } }));
    }

    // A change of one measurement reads its value alone again, and the
    // axes follow it: the highest value lowered shrinks them.
    void oneChangeReadsOneValue()
    {
        SmallProject small(
            SmallProject::Of { { measured(1.0, 0), measured(8.0, 1), measured(3.0, 2),
                                 measured(2.0, 3), measured(4.0, 4) } });
        auto *field = new PropertyField;
        TrendPlot chart;
        chart.setChartField(Application::MeasurementChartFieldPtr(field));
        chart.setModel(small.model.get());
        QCOMPARE(chart.boundingRect(), QRectF(0, 1, 4, 7));
        int const read = field->calls;

        auto *highest = qobject_cast<Application::Measurement *>(small.measurement(1).data());
        highest->setProperty("trendValue", 0.5);
        highest->setName(QStringLiteral("Lowered"));
        QCOMPARE(chart.points(),
                 (QVector<QPointF> { { 0, 1 }, { 1, 0.5 }, { 2, 3 }, { 3, 2 }, { 4, 4 } }));
        QCOMPARE(chart.boundingRect(), QRectF(0, 0.5, 4, 3.5));
        // Once for the change itself; a model telling of the same change
        // may read it once more, never the others.
        QVERIFY2(field->calls - read >= 1 && field->calls - read <= 2,
                 qPrintable(QString::number(field->calls - read)));

        // An appended row after that grows the axes from there.
        small.project->addMeasurement(measured(-2.0, 5));
        QTRY_COMPARE(chart.rowCount(), 6);
        QCOMPARE(chart.boundingRect(), QRectF(0, -2, 5, 6));
    }

    // Rows inserted in front move the rows below without reading their
    // values again, and a removal in the middle moves the rows below it up:
    // each point keeps its own measurement's value at its model row.
    void rowsMoveWithoutReadingAgain()
    {
        SmallProject small(SmallProject::Of { { measured(1.0, 0), measured(2.0, 1) } });
        auto *field = new PropertyField;
        TrendPlot chart;
        chart.setChartField(Application::MeasurementChartFieldPtr(field));
        chart.setModel(small.model.get());
        QCOMPARE(chart.points(), (QVector<QPointF> { { 0, 1 }, { 1, 2 } }));
        int const read = field->calls;

        small.project->insertMeasurement(measured(3.0, 2), 0);
        small.project->insertMeasurement(measured(4.0, 3), 0);
        QTRY_COMPARE(chart.rowCount(), 4);
        // Model rows now: 4, 3, 1, 2. Points in the order they came.
        QCOMPARE(chart.points(), (QVector<QPointF> { { 2, 1 }, { 3, 2 }, { 1, 3 }, { 0, 4 } }));
        QCOMPARE(chart.boundingRect(), QRectF(0, 1, 3, 3));
        QCOMPARE(field->calls - read, 2);

        // Remove the row holding 1 (row 2): 2 moves up to row 2.
        small.project->removeMeasurement(small.measurement(2));
        QCOMPARE(chart.points(), (QVector<QPointF> { { 2, 2 }, { 1, 3 }, { 0, 4 } }));
        QCOMPARE(chart.boundingRect(), QRectF(0, 2, 2, 2));
        QCOMPARE(field->calls - read, 2);

        // A layout change finds each measurement's row again.
        emit small.model->layoutChanged();
        QCOMPARE(chart.points(), (QVector<QPointF> { { 2, 2 }, { 1, 3 }, { 0, 4 } }));
    }

    // Captures inserted at the top, rows inserted in the middle and at the
    // end, removals, layout changes and changes of values, one after the
    // other from the measurements 1, 2, 3 on rows 0, 1, 2: after each, every
    // point is at its measurement's row with its value. "top V", "at R V",
    // "append V" and "block V W" (both at the top at once) insert
    // measurements; "copy R Q" puts the measurement of row R on row Q too;
    // "remove R" and "layout" as said; "change R V" gives the measurement
    // of row R the value V and announces it; "data R V" does so and the
    // model tells of row R alone; "time" and "sequence" set the x axis.
    void rowsFollowEveryChange_data()
    {
        QTest::addColumn<Steps>("steps");
        QTest::newRow("captures at the top, in the middle, removed") << Steps {
            { "top 4", { { 1, 1 }, { 2, 2 }, { 3, 3 }, { 0, 4 } }, { 0, 1, 3, 3 } },
            { "top 5", { { 2, 1 }, { 3, 2 }, { 4, 3 }, { 1, 4 }, { 0, 5 } }, { 0, 1, 4, 4 } },
            { "top 0.5",
              { { 3, 1 }, { 4, 2 }, { 5, 3 }, { 2, 4 }, { 1, 5 }, { 0, 0.5 } },
              { 0, 0.5, 5, 4.5 } },
            { "at 3 6",
              { { 4, 1 }, { 5, 2 }, { 6, 3 }, { 2, 4 }, { 1, 5 }, { 0, 0.5 }, { 3, 6 } },
              { 0, 0.5, 6, 5.5 } },
            { "top 7",
              { { 5, 1 }, { 6, 2 }, { 7, 3 }, { 3, 4 }, { 2, 5 }, { 1, 0.5 }, { 4, 6 }, { 0, 7 } },
              { 0, 0.5, 7, 6.5 } },
            { "remove 2",
              { { 4, 1 }, { 5, 2 }, { 6, 3 }, { 2, 4 }, { 1, 0.5 }, { 3, 6 }, { 0, 7 } },
              { 0, 0.5, 6, 6.5 } },
            { "append 8",
              { { 4, 1 }, { 5, 2 }, { 6, 3 }, { 2, 4 }, { 1, 0.5 }, { 3, 6 }, { 0, 7 }, { 7, 8 } },
              { 0, 0.5, 7, 7.5 } },
            { "layout",
              { { 4, 1 }, { 5, 2 }, { 6, 3 }, { 2, 4 }, { 1, 0.5 }, { 3, 6 }, { 0, 7 }, { 7, 8 } },
              { 0, 0.5, 7, 7.5 } },
            { "top 9",
              { { 5, 1 },
                { 6, 2 },
                { 7, 3 },
                { 3, 4 },
                { 2, 0.5 },
                { 4, 6 },
                { 1, 7 },
                { 8, 8 },
                { 0, 9 } },
              { 0, 0.5, 8, 8.5 } },
            { "remove 0",
              { { 4, 1 }, { 5, 2 }, { 6, 3 }, { 2, 4 }, { 1, 0.5 }, { 3, 6 }, { 0, 7 }, { 7, 8 } },
              { 0, 0.5, 7, 7.5 } },
            { "change 3 10",
              { { 4, 1 }, { 5, 2 }, { 6, 3 }, { 2, 4 }, { 1, 0.5 }, { 3, 10 }, { 0, 7 }, { 7, 8 } },
              { 0, 0.5, 7, 9.5 } },
            { "data 4 -2",
              { { 4, -2 },
                { 5, 2 },
                { 6, 3 },
                { 2, 4 },
                { 1, 0.5 },
                { 3, 10 },
                { 0, 7 },
                { 7, 8 } },
              { 0, -2, 7, 12 } },
            { "top 11",
              { { 5, -2 },
                { 6, 2 },
                { 7, 3 },
                { 3, 4 },
                { 2, 0.5 },
                { 4, 10 },
                { 1, 7 },
                { 8, 8 },
                { 0, 11 } },
              { 0, -2, 8, 13 } },
        };
        QTest::newRow("blocks, a row without a value, the bottom row") << Steps {
            { "remove 2", { { 0, 1 }, { 1, 2 } }, { 0, 1, 1, 1 } },
            { "append 4", { { 0, 1 }, { 1, 2 }, { 2, 4 } }, { 0, 1, 2, 3 } },
            { "at 1 5", { { 0, 1 }, { 2, 2 }, { 3, 4 }, { 1, 5 } }, { 0, 1, 3, 4 } },
            { "block 6 7",
              { { 2, 1 }, { 4, 2 }, { 5, 4 }, { 3, 5 }, { 0, 6 }, { 1, 7 } },
              { 0, 1, 5, 6 } },
            { "top -",
              { { 3, 1 }, { 5, 2 }, { 6, 4 }, { 4, 5 }, { 1, 6 }, { 2, 7 } },
              { 1, 1, 5, 6 } },
            { "remove 3", { { 4, 2 }, { 5, 4 }, { 3, 5 }, { 1, 6 }, { 2, 7 } }, { 1, 2, 4, 5 } },
            { "layout", { { 4, 2 }, { 5, 4 }, { 3, 5 }, { 1, 6 }, { 2, 7 } }, { 1, 2, 4, 5 } },
            { "top 8",
              { { 5, 2 }, { 6, 4 }, { 4, 5 }, { 2, 6 }, { 3, 7 }, { 0, 8 } },
              { 0, 2, 6, 6 } },
            { "data 6 0",
              { { 5, 2 }, { 6, 0 }, { 4, 5 }, { 2, 6 }, { 3, 7 }, { 0, 8 } },
              { 0, 0, 6, 8 } },
            { "at 6 9",
              { { 5, 2 }, { 7, 0 }, { 4, 5 }, { 2, 6 }, { 3, 7 }, { 0, 8 }, { 6, 9 } },
              { 0, 0, 7, 9 } },
        };
        // In the time space rows that move leave the samples where they are.
        QTest::newRow("time space, then sequence space") << Steps {
            { "time", { { 10, 1 }, { 20, 2 }, { 30, 3 } }, { 10, 1, 20, 2 } },
            { "top 4", { { 10, 1 }, { 20, 2 }, { 30, 3 }, { 40, 4 } }, { 10, 1, 30, 3 } },
            { "top 0.5",
              { { 10, 1 }, { 20, 2 }, { 30, 3 }, { 40, 4 }, { 5, 0.5 } },
              { 5, 0.5, 35, 3.5 } },
            { "at 2 6",
              { { 10, 1 }, { 20, 2 }, { 30, 3 }, { 40, 4 }, { 5, 0.5 }, { 60, 6 } },
              { 5, 0.5, 55, 5.5 } },
            { "remove 0",
              { { 10, 1 }, { 20, 2 }, { 30, 3 }, { 40, 4 }, { 60, 6 } },
              { 10, 1, 50, 5 } },
            { "sequence", { { 2, 1 }, { 3, 2 }, { 4, 3 }, { 0, 4 }, { 1, 6 } }, { 0, 1, 4, 5 } },
            { "top 7",
              { { 3, 1 }, { 4, 2 }, { 5, 3 }, { 1, 4 }, { 2, 6 }, { 0, 7 } },
              { 0, 1, 5, 6 } },
        };
        // A measurement standing in two rows is one value on both.
        QTest::newRow("a measurement in two rows") << Steps {
            { "copy 0 1", { { 0, 1 }, { 2, 2 }, { 3, 3 }, { 1, 1 } }, { 0, 1, 3, 2 } },
            { "change 0 5", { { 0, 5 }, { 2, 2 }, { 3, 3 }, { 1, 5 } }, { 0, 2, 3, 3 } },
            { "top 4", { { 1, 5 }, { 3, 2 }, { 4, 3 }, { 2, 5 }, { 0, 4 } }, { 0, 2, 4, 3 } },
            { "data 3 6", { { 1, 5 }, { 3, 6 }, { 4, 3 }, { 2, 5 }, { 0, 4 } }, { 0, 3, 4, 3 } },
            { "remove 4", { { 1, 5 }, { 3, 6 }, { 2, 5 }, { 0, 4 } }, { 0, 4, 3, 2 } },
            { "change 1 7", { { 1, 7 }, { 3, 6 }, { 2, 7 }, { 0, 4 } }, { 0, 4, 3, 3 } },
        };
    }

    void rowsFollowEveryChange()
    {
        QFETCH(Steps, steps);
        SmallProject small(
            SmallProject::Of { { measuredAt("1"), measuredAt("2"), measuredAt("3") } });
        TrendPlot chart;
        chart.setChartField(Application::MeasurementChartFieldPtr(new PropertyField));
        chart.setModel(small.model.get());
        QCOMPARE(chart.points(), (QVector<QPointF> { { 0, 1 }, { 1, 2 }, { 2, 3 } }));
        auto const setValue = [&](int row, QString const &value) {
            auto *m = qobject_cast<Application::Measurement *>(small.measurement(row).data());
            QVERIFY(m);
            m->setProperty("trendValue", value.toDouble());
        };
        double const epoch = QwtDate::toDouble(epochBase);
        for (Step const &step : steps) {
            QStringList const word = step.change.split(QLatin1Char(' '));
            QString const &what = word.at(0);
            if (what == QLatin1String("top")) {
                small.project->insertMeasurement(measuredAt(word.at(1)), 0);
            } else if (what == QLatin1String("at")) {
                small.project->insertMeasurement(measuredAt(word.at(2)), word.at(1).toInt());
            } else if (what == QLatin1String("append")) {
                small.project->addMeasurement(measuredAt(word.at(1)));
            } else if (what == QLatin1String("block")) {
                small.project->insertMeasurements(
                    { measuredAt(word.at(1)), measuredAt(word.at(2)) }, 0);
            } else if (what == QLatin1String("copy")) {
                small.project->insertMeasurement(small.measurement(word.at(1).toInt()),
                                                 word.at(2).toInt());
            } else if (what == QLatin1String("remove")) {
                small.project->removeMeasurement(small.measurement(word.at(1).toInt()));
            } else if (what == QLatin1String("layout")) {
                emit small.model->layoutChanged();
            } else if (what == QLatin1String("change")) {
                int const row = word.at(1).toInt();
                setValue(row, word.at(2));
                // The announcement; the model's own word of it comes later.
                qobject_cast<Application::Measurement *>(small.measurement(row).data())
                    ->setName(step.change);
            } else if (what == QLatin1String("data")) {
                int const row = word.at(1).toInt();
                setValue(row, word.at(2));
                emit small.model->dataChanged(small.model->index(row, 0),
                                              small.model->index(row, 0));
            } else if (what == QLatin1String("time")) {
                chart.setXAxisSpace(DateTimeSpace);
            } else if (what == QLatin1String("sequence")) {
                chart.setXAxisSpace(SequenceSpace);
            } else {
                QFAIL(qPrintable(step.change));
            }
            // New rows are drawn in a later turn.
            QTRY_COMPARE(chart.rowCount(), small.project->measurements().size());

            QVector<QPointF> expected = step.points;
            QRectF bounds = step.bounds;
            if (chart.xAxisSpace() == DateTimeSpace) {
                for (QPointF &p : expected)
                    p.setX(epoch + 1000 * p.x());
                bounds = QRectF(epoch + 1000 * bounds.left(), bounds.top(), 1000 * bounds.width(),
                                bounds.height());
            }
            QVector<QPointF> const points = chart.points();
            QRectF const drawn = chart.boundingRect();
            QVERIFY2(points == expected && drawn == bounds,
                     qPrintable(QStringLiteral("after \"%1\": %2, expected %3")
                                    .arg(step.change, described(points, drawn),
                                         described(expected, bounds))));
        }
    }

    void symbolsAndGrid()
    {
        TrendPlot chart;
        QVERIFY(chart.isSymbolsVisible());
        QVERIFY(chart.isGridEnabled());
        chart.toggleSymbols();
        QVERIFY(!chart.isSymbolsVisible());
        chart.toggleSymbols();
        QVERIFY(chart.isSymbolsVisible());
        chart.hideSymbols();
        QVERIFY(!chart.isSymbolsVisible());
        chart.toggleGrid();
        QVERIFY(!chart.isGridEnabled());
        chart.setGridEnabled(true);
        QVERIFY(chart.isGridEnabled());
        QCOMPARE(chart.plot()->title().text(), QStringLiteral("Trend"));
        QCOMPARE(chart.plot()->axisTitle(QwtPlot::yLeft).text(), QString());
        chart.setChartField(Application::MeasurementChartFieldPtr(new PropertyField));
        QCOMPARE(chart.plot()->axisTitle(QwtPlot::yLeft).text(), QStringLiteral("Value (units)"));
    }

    void resetEmptiesAndChildRowsAreIgnored()
    {
        SmallProject small(SmallProject::Of { { measured(1.0, 0), measured(2.0, 1) } });
        TrendPlot chart;
        chart.setChartField(Application::MeasurementChartFieldPtr(new PropertyField));
        chart.setModel(small.model.get());
        QCOMPARE(chart.rowCount(), 2);
        small.project->clear();
        QCOMPARE(chart.rowCount(), 0);
        chart.setModel(nullptr);
        QCOMPARE(chart.rowCount(), 0);
    }
};

VISTREL_TEST(TestTrendPlot)
#include "tst_trendplot.moc"
