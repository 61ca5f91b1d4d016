/*
 * Drives the trend view and its chart fields under Qt Test, first on small projects and then in a
 * full workspace. Private slots are the test cases, and a slot ending in _data supplies the rows
 * for the slot of the same name without that suffix. A typical case binds a model, changes the
 * quantity, state, filter or pause, and reads the result back from the chart, the list and the
 * proxy. Numbers such as 11 are positions in the list built by trendChartFields(), so reordering
 * that list breaks expectations here. Projects and fixtures are declared before the view or
 * workspace using them, so they are destroyed after it.
 */
#include "measurementfixtures.h"
#include "screenshots.h"

#include <pexarotesting.h>

#include <pexaro/core/workspace/colorimeterworkspace.h>
#include <pexaro/views/common/measurementslistview.h>
#include <pexaro/views/common/measurementslistwidget.h>
#include <pexaro/views/common/plot.h>
#include <pexaro/views/common/viewstate.h>
#include <pexaro/views/trend/trendchartfields.h>
#include <pexaro/views/trend/trendview.h>

#include <colorimeter/readings.h>
#include <corvane/model/measurement.h>
#include <corvane/model/measurementchartfield.h>
#include <corvane/model/measurementproject.h>
#include <corvane/model/measurementproxymodel.h>
#include <spectrane/colorimetry/tristimulus.h>
#include <spectrane/temporal/movingaveragefilter.h>

#include <testsupport/testregistry.h>

#include <qwt_scale_div.h>
#include <qwt_text.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <cmath>

using namespace Pexaro;
using ViewsTesting::SmallProject;

namespace {

// Wraps a reading in a measurement named "R". A null reading leaves the count and the readings
// unset, which gives the "no reading" case its measurement. The returned shared pointer takes
// ownership of the raw object.
Application::IMeasurementPtr withReading(Meter::IReadingPtr reading)
{
    auto *m = new Application::Measurement;
    m->setName(QStringLiteral("R"));
    if (reading) {
        m->setCount(1);
        m->setReadings({ reading });
    }
    return Application::IMeasurementPtr(m);
}

// Goes through the same ViewState format that stateRoundTrip() reads back from saveState(), so a
// test can hand restoreState() any mix of keys and value types.
QByteArray stateOf(QVariantMap const &map)
{
    return Internal::ViewState::write(map);
}

// Reads the title from the plot itself, so the tests see what is drawn and not just which field is
// selected.
QString yTitle(TrendView const &view)
{
    return view.chart()->plot()->axisTitle(QwtPlot::yLeft).text();
}

// Five KV-900 captures of rising colour temperature, 2856 K to 6500 K.
void captureRisingTemperatures(ColorimeterWorkspace &workspace)
{
    for (double kelvin : { 2856.0, 3200.0, 4000.0, 5000.0, 6500.0 }) {
        // The fixture returns the interface pointer, while reading() is called on the concrete
        // Measurement, hence the cast. Just the reading goes to the workspace, with an empty
        // second argument.
        auto measured = qSharedPointerObjectCast<Application::Measurement>(
            ViewsTesting::kv900Measurement(kelvin, QString()));
        workspace.addReading(measured->reading(), QString());
    }
}

} // namespace

// The Trend view: the quantities it offers and what they give for each kind
// of reading, the x-axis choice, its saved state, and the workspace link.
class TestTrendView : public QObject
{
    Q_OBJECT

private slots:
    void bindingOffersTheQuantities()
    {
        // One measurement is enough here, because the offered quantities don't depend on how many
        // measurements there are.
        SmallProject small { QStringList { "A" } };
        TrendView view(nullptr);
        // With no model bound, either a disabled box or an empty one will do; the enabled state is
        // pinned down after setModel().
        QVERIFY(!view.chartFieldBox()->isEnabled() || view.chartFieldBox()->count() == 0);
        view.setModel(small.model.get());
        // Nineteen rows: X, Y, Z at 0 to 2, photometric at 3 to 10, CCT at 11, x, y, u', v' at 12
        // to 15 and flicker at 16 to 18. Rows 3 and 18 are spot checks that the order holds
        // through to the end.
        QCOMPARE(view.chartFieldBox()->count(), 19);
        QCOMPARE(view.chartFieldBox()->currentIndex(), 0);
        QCOMPARE(view.chartFieldBox()->itemText(3),
                 QStringLiteral("Luminance (cd/m%1 = nits)").arg(QChar(0x00B2)));
        QCOMPARE(view.chartFieldBox()->itemText(18),
                 QStringLiteral("JEITA Flicker (Weighted Level) dB."));
        QCOMPARE(yTitle(view), QStringLiteral("X"));
        QVERIFY(view.chartFieldBox()->isEnabled());
        QCOMPARE(view.measurementProxy()->columnCount(), 5);
        QCOMPARE(view.measurementProxy()->headerData(4, Qt::Horizontal).toString(),
                 QStringLiteral("CCT"));
        QVERIFY(!view.canExportData());
        // isHidden() is used because the view is never shown: isVisible() would be false for a
        // child of an unshown parent, whatever the toggle did.
        QVERIFY(view.listPanel()->isHidden());
        view.toggleDataView();
        QVERIFY(!view.listPanel()->isHidden());
    }

    // What each quantity gives for each kind of reading: rows of the box
    // against readings; an invalid value is a gap.
    void quantitiesByReading_data()
    {
        QTest::addColumn<Application::IMeasurementPtr>("measurement");
        QTest::addColumn<QList<int>>("rowsWithValues");
        QDateTime const now = QDateTime::currentDateTime();
        // An empty list means that all nineteen fields must give an invalid value, without failing
        // on the missing reading.
        QTest::newRow("no reading") << withReading({}) << QList<int> {};
        // Eight rows have values: X, Y, Z, CCT and the four chromaticity coordinates. The
        // photometric rows 3 to 10 stay gaps although Y is 100, and so do the flicker rows 16 to
        // 18.
        QTest::newRow("full tristimulus") << withReading(
            Meter::IReadingPtr(new Colorimeter::TristimulusReading(
                Spectrane::Tristimulus(95.047, 100.0, 108.883), Spectrane::CIE1931_2Degree, now)))
                                          << QList<int> { 0, 1, 2, 11, 12, 13, 14, 15 };
        // A reading built from a single number fills Y alone. X, Z, CCT and the chromaticities
        // must be gaps and not zeros, which would be plotted as real points.
        QTest::newRow("luminance only") << withReading(Meter::IReadingPtr(
            new Colorimeter::TristimulusReading(50.0, Spectrane::CIE1931_2Degree, now)))
                                        << QList<int> { 1 };
        QTest::newRow("KV-900 spectrum") << ViewsTesting::kv900Measurement(4000, "4000 K")
                                         << QList<int> { 0, 1, 2, 11, 12, 13, 14, 15 };
    }

    void quantitiesByReading()
    {
        QFETCH(Application::IMeasurementPtr, measurement);
        QFETCH(QList<int>, rowsWithValues);
        QList<Application::MeasurementChartFieldPtr> const fields = Internal::trendChartFields();
        QCOMPARE(fields.size(), 19);
        // The comparison works both ways: a missing value fails, and so does a value in a row that
        // should be a gap. The message names the row, since the loop would otherwise hide it.
        for (int row = 0; row < fields.size(); ++row)
            QVERIFY2(fields.at(row)->data(measurement).isValid() == rowsWithValues.contains(row),
                     qPrintable(QStringLiteral("row %1").arg(row)));
    }

    void knownValues()
    {
        QList<Application::MeasurementChartFieldPtr> const fields = Internal::trendChartFields();
        Application::IMeasurementPtr const white
            = withReading(Meter::IReadingPtr(new Colorimeter::TristimulusReading(
                Spectrane::Tristimulus(95.047, 100.0, 108.883), Spectrane::CIE1931_2Degree,
                QDateTime::currentDateTime())));
        QCOMPARE(fields.at(1)->data(white).toDouble(), 100.0);
        // x is X / (X + Y + Z): 95.047 / 303.93 = 0.31273, which is within 1e-4 of 0.3127.
        QVERIFY(qAbs(fields.at(12)->data(white).toDouble() - 0.3127) < 1e-4);
        // D65 by the isotemperature lines.
        QVERIFY(qAbs(fields.at(11)->data(white).toDouble() - 6500) < 10);
        QCOMPARE(fields.at(11)->headerText(), QStringLiteral("CCT (%1K)").arg(QChar(0x00B0)));
        // A second temperature far from 6500 K, this time computed from a spectrum instead of
        // given tristimulus values.
        Application::IMeasurementPtr const lamp = ViewsTesting::kv900Measurement(2856, "A");
        QVERIFY(qAbs(fields.at(11)->data(lamp).toDouble() - 2856) < 5);
    }

    void stateRoundTrip_data()
    {
        QTest::addColumn<QByteArray>("state");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("space");
        QTest::addColumn<QString>("defaultAction");
        // The axis space is stored as a short, the type saveState() must also write. Space 1 goes
        // with the "Date/Time" action and space 0 with "Sequence".
        QTest::newRow("CCT over time")
            << stateOf({ { "ChartField", 11 }, { "XAxisSpace", QVariant::fromValue<short>(1) } })
            << true << 11 << 1 << "Date/Time";
        // Rejected bytes must leave the freshly bound view as it was: row 0, space 0 and the
        // "Sequence" button.
        QTest::newRow("empty bytes") << QByteArray() << false << 0 << 0 << "Sequence";
        // The explicit length of 7 is needed because the data starts with a zero byte, where a
        // plain C string would end.
        QTest::newRow("corrupt") << QByteArray("\x00\x00\x00\x08\x00\x00\x00", 7) << false << 0 << 0
                                 << "Sequence";
        // The state is still accepted, but 40 lies beyond the last row, 18, so the box ends with
        // no selection (-1) and the chart with no field.
        QTest::newRow("field out of range")
            << stateOf({ { "ChartField", 40 } }) << true << -1 << 0 << "Sequence";
        // The string "2" must be converted to row 2. Space 2 reaches the chart unchanged, yet the
        // button keeps its former default action.
        QTest::newRow("unknown space keeps the button")
            << stateOf({ { "ChartField", QStringLiteral("2") }, { "XAxisSpace", 2 } }) << true << 2
            << 2 << "Sequence";
    }

    void stateRoundTrip()
    {
        QFETCH(QByteArray, state);
        QFETCH(bool, accepted);
        QFETCH(int, row);
        QFETCH(int, space);
        QFETCH(QString, defaultAction);
        SmallProject small { QStringList { "A" } };
        TrendView view(nullptr);
        view.setModel(small.model.get());
        QCOMPARE(view.restoreState(state), accepted);
        QCOMPARE(view.chartFieldBox()->currentIndex(), row);
        QCOMPARE(int(view.chart()->xAxisSpace()), space);
        QCOMPARE(view.xAxisButton()->defaultAction()->text(), defaultAction);
        // A row of -1 must also clear the chart's field; otherwise the chart would go on plotting
        // a quantity that the box no longer shows.
        QCOMPARE(view.chart()->chartField().isNull(), row < 0);
        if (row == 11)
            QCOMPARE(yTitle(view), QStringLiteral("CCT (%1K)").arg(QChar(0x00B0)));

        // Saves the view again and checks types as well as values. The field comes back as an int
        // even when it was restored from the string "2", and an empty selection is saved as -1.
        QVariantMap map;
        QVERIFY(Internal::ViewState::read(view.saveState(), map));
        QCOMPARE(map.value("ChartField").userType(), int(QMetaType::Int));
        QCOMPARE(map.value("ChartField").toInt(), row);
        QCOMPARE(map.value("XAxisSpace").userType(), int(QMetaType::Short));
    }

    void flickerFilterReachesTheFlickerFields()
    {
        SmallProject small { QStringList { "A" } };
        TrendView view(nullptr);
        view.setModel(small.model.get());
        Spectrane::DigitalFilterPtr const filter
            = Spectrane::DigitalFilterPtr(new Spectrane::MovingAverageFilter);
        view.setFlickerFilter(filter);
        QCOMPARE(view.flickerFilter(), filter);
        // Counting the matches keeps the loop from passing without having checked anything, as it
        // would if the casts all failed.
        int flickerFields = 0;
        for (Application::MeasurementChartFieldPtr const &field : view.chartFields()->fields()) {
            if (auto *flicker = qobject_cast<Internal::FlickerChartField *>(field.data())) {
                QCOMPARE(flicker->filter(), filter);
                ++flickerFields;
            }
        }
        QCOMPARE(flickerFields, 3);
        // A new binding makes new fields that keep the filter.
        view.setModel(small.model.get());
        // Row 16 is the first of the three flicker rows. The pointer has to be fetched again after
        // rebinding, because the earlier fields were replaced.
        auto *first = qobject_cast<Internal::FlickerChartField *>(
            view.chartFields()->fieldAtRow(16).data());
        QVERIFY(first);
        QCOMPARE(first->filter(), filter);
    }

    void pauseAndResumeReload()
    {
        SmallProject small { QStringList { "A", "B" } };
        TrendView view(nullptr);
        view.setModel(small.model.get());
        QCOMPARE(view.chart()->rowCount(), 2);
        view.pause();
        // Pausing detaches both consumers: the chart drops to zero rows and the list loses its
        // model.
        QCOMPARE(view.chart()->rowCount(), 0);
        QVERIFY(!view.listPanel()->measurementList()->model());
        // Added while the view is detached, so the count of 3 after resume() shows a reload from
        // the project and not a return to the 2 rows held before.
        small.project->addMeasurement(withReading({}));
        view.resume();
        QCOMPARE(view.chart()->rowCount(), 3);
        QCOMPARE(view.listPanel()->measurementList()->model(), view.measurementProxy());
    }

    // KV-900 measurements of rising temperature in a real workspace, over
    // index and time.
    void inTheWorkspace()
    {
        PexaroTesting::Fixture fixture;
        ColorimeterWorkspace workspace(fixture.application());
        // The view is looked up by name and index and may come back as another type or null, so
        // the cast is checked before use.
        auto *view = dynamic_cast<TrendView *>(workspace.view(QStringLiteral("Trend"), 0));
        QVERIFY(view);
        QCOMPARE(view->chartFieldBox()->count(), 19);
        captureRisingTemperatures(workspace);
        // Keeps the event loop running until five rows arrive or the wait times out, so rows
        // delivered through queued events are counted too.
        QTRY_COMPARE(view->chart()->rowCount(), 5);
        view->chartFieldBox()->setCurrentIndex(11);
        // Five points from five rows: each capture has a CCT, so none is a gap.
        QCOMPARE(view->chart()->points().size(), 5);
        view->resize(900, 500);
        view->toggleDataView();
        QVERIFY(view->grab().save(ViewsTesting::screenshotPath("trendviews-trend-index.png")));
        view->dateTimeAction()->trigger();
        QCOMPARE(view->chart()->xAxisSpace(), DateTimeSpace);
        QCOMPARE(view->chart()->points().size(), 5);
        QVERIFY(view->grab().save(ViewsTesting::screenshotPath("trendviews-trend-time.png")));

        // Plants known text first, so an image already on the clipboard can't make the check pass
        // if copy() does nothing.
        QApplication::clipboard()->setText("before");
        view->copy();
        QVERIFY(
            !qvariant_cast<QImage>(QApplication::clipboard()->mimeData()->imageData()).isNull());
    }

    // A workspace opened from a file (and the session restored after a
    // crash, which opens the same way) shows its points inside the axes at
    // once: the views are bound again after the load, and the chart used to
    // keep the empty chart's axes until the next capture.
    void anOpenedWorkspaceFitsTheAxes()
    {
        PexaroTesting::Fixture fixture;
        QTemporaryDir folder;
        QString const file = folder.filePath(QStringLiteral("five.pexa"));
        {
            // The inner scope destroys the saving workspace before the file is opened, so the
            // second workspace can take its rows from nothing but the file.
            ColorimeterWorkspace saved(fixture.application());
            captureRisingTemperatures(saved);
            // Lets work queued by the captures finish before the workspace is written.
            QCoreApplication::processEvents();
            QString error;
            QVERIFY2(saved.save(file, &error), qPrintable(error));
        }
        ColorimeterWorkspace workspace(fixture.application());
        auto *view = dynamic_cast<TrendView *>(workspace.view(QStringLiteral("Trend"), 0));
        QVERIFY(view);
        view->resize(900, 500);
        QString error;
        QVERIFY2(workspace.open(file, &error, false), qPrintable(error));
        // A plain comparison without waiting, because the rows must be there as soon as open()
        // returns.
        QCOMPARE(view->chart()->rowCount(), 5);
        QVector<QPointF> const points = view->chart()->points();
        QCOMPARE(points.size(), 5);

        // Five rows are indexes 0 to 4; the empty chart's axes run to 1,000.
        QwtScaleDiv const x = view->chart()->plot()->axisScaleDiv(QwtPlot::xBottom);
        QCOMPARE(x.lowerBound(), 0.0);
        QCOMPARE(x.upperBound(), 4.0);
        // Every value inside the y axis, which is no wider than twice the
        // largest of them (the empty chart's runs to 1,000, ten times it).
        QwtScaleDiv const y = view->chart()->plot()->axisScaleDiv(QwtPlot::yLeft);
        // Tracks the largest magnitude for the width check below. With a largest value of 100, an
        // axis from 0 to 120 passes and one from 0 to 1,000 fails.
        double largest = 0.0;
        for (QPointF const &p : points) {
            QVERIFY2(y.contains(p.y()), qPrintable(QString::number(p.y())));
            largest = std::max(largest, std::abs(p.y()));
        }
        QVERIFY2(y.range() <= 2.0 * largest,
                 qPrintable(QStringLiteral("%1 to %2").arg(y.lowerBound()).arg(y.upperBound())));
    }
};

// The moc include that follows is needed because a class with Q_OBJECT is defined in this source
// file and not in a header.
VISTREL_TEST(TestTrendView)
#include "tst_trendview.moc"
