// The chromaticity chart: spaces, points from the measurement model,
// markers, colour profiles (also dropped), elements, and its picture.
#include "pexarotesting.h"

#include <pexaro/colorprofiledrop.h>
#include <pexaro/core/kinds/standardmeasurement.h>
#include <pexaro/views/colour/cieplot.h>

#include <colorimeter/readings.h>
#include <corvane/model/hierarchicalmeasurementsmodel.h>
#include <corvane/model/measurementproject.h>
#include <spectrane/colorimetry/cie.h>
#include <spectrane/colorimetry/tristimulus.h>
#include <spectrane/colourspaces/colorprofile.h>
#include <testsupport/testregistry.h>

#include <qwt_plot.h>
#include <qwt_plot_canvas.h>
#include <qwt_text.h>

#include <QDateTime>
#include <QDir>
#include <QDragEnterEvent>
#include <QItemSelectionModel>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>

using Pexaro::CIEPlot;

namespace {

// Stamps the value with the 2-degree observer and the current UTC time. The default red serves the
// cases that do not look at the colour.
Application::IMeasurementPtr reading(Spectrane::Tristimulus const &value, QString const &name,
                                     QColor const &color = Qt::red)
{
    auto r = QSharedPointer<Colorimeter::TristimulusReading>::create(
        value, Spectrane::CIE1931_2Degree, QDateTime::currentDateTimeUtc());
    auto m = QSharedPointer<Pexaro::StandardMeasurement>::create(r);
    m->setName(name);
    m->setColor(color);
    return m;
}

Spectrane::Tristimulus const CIEPlotD65(95.047, 100.0, 108.883);
Spectrane::Tristimulus const CIEPlotA(109.850, 100.0, 35.585);

// sRGB primaries with a D65 white.
Spectrane::ColorProfile ciePlotSrgb()
{
    Spectrane::ColorProfile profile;
    profile.setRed(Spectrane::CIE::Yxy_to_XYZ(21.26, 0.64, 0.33));
    profile.setGreen(Spectrane::CIE::Yxy_to_XYZ(71.52, 0.30, 0.60));
    profile.setBlue(Spectrane::CIE::Yxy_to_XYZ(7.22, 0.15, 0.06));
    profile.setWhite(CIEPlotD65);
    profile.setGamma(2.2);
    return profile;
}

// Compares each axis on its own with an absolute tolerance, since chromaticities are computed in
// floating point. D65, for example, has x = 95.047 / 303.93, about 0.31273, so a chart figure must
// agree to roughly the fourth decimal.
bool ciePlotNear(QPointF const &a, QPointF const &b)
{
    return qAbs(a.x() - b.x()) < 1e-4 && qAbs(a.y() - b.y()) < 1e-4;
}

// A measurement at the chromaticity (x, y) of the 1931 diagram.
Application::IMeasurementPtr atChromaticity(QPointF const &xy, int i)
{
    // Inverts the chromaticity formula at a fixed luminance; y must not be 0. For (0.22, 0.25)
    // this gives X = 35.2, Y = 40 and Z = 84.8, which sum to 160, and 35.2 / 160 is 0.22 again.
    double const Y = 40.0;
    return reading(
        Spectrane::Tristimulus(xy.x() / xy.y() * Y, Y, (1.0 - xy.x() - xy.y()) / xy.y() * Y),
        QStringLiteral("point %1").arg(i), Qt::black);
}

// Places inside the spectral locus, taken in a scattered order.
QPointF scattered(int i)
{
    // Both moduli are prime and larger than the indexes used, 0 to 45, so no two of those points
    // share an x or a y. For i = 39 the remainders are 29 and 30, which gives about (0.3061,
    // 0.3273). x stays in [0.22, 0.52) and y in [0.25, 0.50).
    return QPointF(0.22 + 0.30 * ((i * 37) % 101) / 101.0, 0.25 + 0.25 * ((i * 53) % 97) / 97.0);
}

// Grabs the canvas alone, without title and axes. Positions from the plot's transform() are canvas
// coordinates, so at a device pixel ratio of 1 they can be used as pixel positions in this image.
QImage canvasShown(CIEPlot const &chart)
{
    return chart.plot()->canvas()->grab().toImage();
}

// QVERIFY expands to a plain return, so this helper has to return void, and a failed save leaves
// only the helper: the case is marked as failed but its caller carries on. TEST_BINARY_DIR must be
// a string literal, as it is joined to its neighbours at compile time.
void saveScreenshot(QWidget *widget, QImage const &image, QString const &name)
{
    Q_UNUSED(widget)
    QDir().mkpath(QStringLiteral(TEST_BINARY_DIR "/screenshots"));
    QVERIFY(image.save(QStringLiteral(TEST_BINARY_DIR "/screenshots/%1.png").arg(name)));
}

} // namespace

class TestCIEPlot : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this once before the first case, so the plugin is set up before any chart is
    // constructed.
    void initTestCase() { PexaroTesting::initializePlugin(); }

    // Titles, axes and loci follow the space; unknown values draw as 0.
    void spaces_data()
    {
        QTest::addColumn<int>("space");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("xTitle");
        QTest::addColumn<double>("yMax");
        QTest::addColumn<int>("locusPoints");
        QTest::addColumn<QPointF>("whitePoint");
        QTest::newRow("1931") << 0 << "CIE 1931 XYZ (xy)"
                              << "x" << 0.85 << 422 << CIEPlotD65.CIExy();
        QTest::newRow("1960") << 1 << "CIE 1960 UCS (uv)"
                              << "u" << 0.4 << 422 << CIEPlotD65.CIEuv();
        QTest::newRow("1976") << 2 << "CIE 1976 (u'v')"
                              << "u'" << 0.7 << 422 << CIEPlotD65.CIEupvp();
        // The white point is left empty because spaces() never compares it for this space: it
        // expects the marker to be hidden instead.
        QTest::newRow("1964") << 3 << QString::fromUtf8("CIE 1964 XYZ (xy) - 10° Observer") << "x10"
                              << 0.85 << 413 << QPointF();
        // The chart keeps reporting the number 7 as its space but takes title, axis and locus from
        // 1931, so the two rows differ only in the number.
        QTest::newRow("unknown") << 7 << "CIE 1931 XYZ (xy)"
                                 << "x" << 0.85 << 422 << CIEPlotD65.CIExy();
    }
    void spaces()
    {
        QFETCH(int, space);
        QFETCH(QString, title);
        QFETCH(QString, xTitle);
        QFETCH(double, yMax);
        QFETCH(int, locusPoints);
        QFETCH(QPointF, whitePoint);
        CIEPlot plot(Spectrane::CIESpace(space), nullptr);
        QCOMPARE(int(plot.CIESpace()), space);
        QCOMPARE(plot.plot()->title().text(), title);
        QCOMPARE(plot.plot()->axisTitle(QwtPlot::xBottom).text(), xTitle);
        QCOMPARE(plot.locus().size(), locusPoints);
        // The locus is a closed outline: its last point repeats the first exactly, so the expected
        // sizes count that point twice.
        QCOMPARE(plot.locus().first(), plot.locus().last());
        QCOMPARE(plot.planckianLocus().size(), 141);
        // The white point is switched on before a profile exists, so what the checks below find
        // depends on the profile and the space and not on a switch left off.
        plot.setWhitePointVisible(true);
        QSignalSpy changed(&plot, &CIEPlot::colorProfileChanged);
        plot.setColorProfile(ciePlotSrgb());
        QCOMPARE(changed.count(), 1);
        // In this space the chart draws neither gamut nor white point marker although a profile is
        // set and the marker is switched on, and a tristimulus value gives no marker either. The
        // signal above is still sent once, so the profile is accepted even where it cannot be
        // shown.
        if (space == 3) {
            QVERIFY(plot.gamut().isEmpty());
            QVERIFY(!plot.isWhitePointMarkerVisible());
            plot.setTristimulus(CIEPlotD65);
            QVERIFY(!plot.isTristimulusMarkerVisible());
        } else {
            QVERIFY(plot.isElementVisible(CIEPlot::Gamut));
            QVERIFY(plot.isWhitePointMarkerVisible());
            QVERIFY(ciePlotNear(plot.whitePointMarkerPosition(), whitePoint));
            plot.setTristimulus(CIEPlotA);
            QVERIFY(plot.isTristimulusMarkerVisible());
        }
        plot.resize(600, 600);
        plot.show();
        // The picture is taken only after the window has been exposed, so that the chart has been
        // laid out at its requested size.
        QVERIFY(QTest::qWaitForWindowExposed(&plot));
        QImage const image = plot.image();
        QVERIFY(image.width() > 400);
        QVERIFY(!image.isNull());
        Q_UNUSED(yMax)
        saveScreenshot(&plot, image, QStringLiteral("cieplot-space%1").arg(space));
    }

    // Rows become points when the model announces them; two insertions in
    // one turn keep both rows; removal and reset drop them; a row without a
    // usable value is listed off the chart.
    void pointsFollowTheModel()
    {
        auto project = QSharedPointer<Application::MeasurementProject>::create();
        Application::HierarchicalMeasurementsModel model(project);
        CIEPlot plot;
        plot.setModel(&model);
        QCOMPARE(plot.pointCount(), 0);

        project->addMeasurement(reading(CIEPlotD65, QStringLiteral("D65")));
        project->addMeasurement(reading(CIEPlotA, QStringLiteral("A")));
        // Nothing has run the event loop since the insertions, so the chart cannot know the rows
        // yet. QTRY_COMPARE below processes events while it waits, which delivers them.
        QCOMPARE(plot.pointCount(), 0); // queued
        QTRY_COMPARE(plot.pointCount(), 2);
        QVERIFY(ciePlotNear(plot.point(0), CIEPlotD65.CIExy()));
        QVERIFY(ciePlotNear(plot.point(1), CIEPlotA.CIExy()));

        project->addMeasurement(reading(Spectrane::Tristimulus(50.0), QStringLiteral("Y only")));
        QTRY_COMPARE(plot.pointCount(), 3);
        // A row without a chromaticity still takes up an entry, so point indexes stay equal to
        // model rows. (-1, -1) lies outside the diagram and marks the entry as not drawable.
        QCOMPARE(plot.point(2), QPointF(-1, -1));

        // Changing the space converts the existing points at once, with no wait in between. A
        // moves to u' = 4 * 109.85 / 1716.605, about 0.2560, and v' = 900 / 1716.605, about
        // 0.5243.
        plot.setCIESpace(Spectrane::CIEupvp);
        QCOMPARE(plot.pointCount(), 3);
        QVERIFY(ciePlotNear(plot.point(1), CIEPlotA.CIEupvp()));

        // Unlike insertion, removal takes effect before the call returns, hence the plain
        // comparison. The later rows move up, so A is now point 0.
        project->removeMeasurements({ project->measurements().first() });
        QCOMPARE(plot.pointCount(), 2);
        QVERIFY(ciePlotNear(plot.point(0), CIEPlotA.CIEupvp()));

        plot.setModel(nullptr);
        QCOMPARE(plot.pointCount(), 0);
        project->addMeasurement(reading(CIEPlotD65, QStringLiteral("late")));
        // The view takes inserted rows queued: deliver them, then check
        // that the detached plot drew nothing.
        QCoreApplication::sendPostedEvents();
        QCOMPARE(plot.pointCount(), 0);
    }

    // After points arrive one turn at a time and after each later change,
    // the chart shows what a chart drawn at once over the same rows shows:
    // a removed point is gone, a cleared chart holds only the points added
    // after it, and a new size, space, grid or labels redraw all of it.
    void pictureMatchesAChartDrawnAtOnce_data()
    {
        QTest::addColumn<QString>("change");
        // The empty string matches no branch below, so this row checks plain appending. Removing,
        // clearing and resizing act on the first chart or its project; space, grid and labels go
        // through settle() and reach both charts.
        QTest::newRow("appended") << QString();
        QTest::newRow("row removed") << QStringLiteral("remove");
        QTest::newRow("cleared, then appended") << QStringLiteral("clear");
        QTest::newRow("resized") << QStringLiteral("resize");
        QTest::newRow("other space") << QStringLiteral("space");
        QTest::newRow("grid hidden") << QStringLiteral("grid");
        QTest::newRow("labels hidden") << QStringLiteral("labels");
    }
    void pictureMatchesAChartDrawnAtOnce()
    {
        QFETCH(QString, change);
        auto project = QSharedPointer<Application::MeasurementProject>::create();
        Application::HierarchicalMeasurementsModel model(project);
        CIEPlot chart;
        chart.resize(520, 520);
        chart.show();
        chart.setModel(&model);
        QVERIFY(QTest::qWaitForWindowExposed(&chart));
        // Baseline without points, against which a single pixel later tells whether a point is
        // drawn there.
        QImage const empty = canvasShown(chart);
        // Each measurement is waited for before the next is added, so the rows reach the chart in
        // separate turns and not as one batch. After a clear the count starts again: with from =
        // 40, i = 40 expects 41 - 40 = 1 point and i = 45 expects 6. On the first run from is 0
        // and i = 39 expects 40.
        auto appendOnePerTurn = [&](int from, int count) {
            for (int i = from; i < from + count; ++i) {
                project->addMeasurement(atChromaticity(scattered(i), i));
                QTRY_COMPARE(chart.pointCount(),
                             i + 1 - (from > 0 && change == "clear" ? from : 0));
                // Painted as the user sees it after each turn.
                canvasShown(chart);
            }
        };
        appendOnePerTurn(0, 40);
        // The newest point shows where its chromaticity lies.
        QPoint const newest(qRound(chart.plot()->transform(QwtPlot::xBottom, scattered(39).x())),
                            qRound(chart.plot()->transform(QwtPlot::yLeft, scattered(39).y())));
        QVERIFY(canvasShown(chart).pixel(newest) != empty.pixel(newest));

        // Toggles only give equal results from equal starting states, so each chart must pass
        // through here exactly once. The second chart does so before it gets the model, the first
        // after its points were drawn.
        auto settle = [&](CIEPlot &plot) {
            if (change == "space")
                plot.setCIESpace(Spectrane::CIEupvp);
            else if (change == "grid")
                plot.toggleGrid();
            else if (change == "labels")
                plot.toggleLabels();
        };
        if (change == "remove") {
            // Index 39 is the point added last, the one whose pixel was recorded in newest.
            project->removeMeasurements({ project->measurements().at(39) });
            QCOMPARE(chart.pointCount(), 39);
        } else if (change == "clear") {
            project->clear();
            QTRY_COMPARE(chart.pointCount(), 0);
            appendOnePerTurn(40, 6);
        } else if (change == "resize") {
            chart.resize(640, 560);
        }
        settle(chart);

        CIEPlot fresh;
        // Copied after a possible resize of the first chart, since pictures of different sizes
        // could never be equal.
        fresh.resize(chart.size());
        settle(fresh);
        fresh.show();
        fresh.setModel(&model);
        QVERIFY(QTest::qWaitForWindowExposed(&fresh));
        QCOMPARE(fresh.pointCount(), chart.pointCount());
        QImage const expected = canvasShown(fresh);
        // The recorded position is valid here because removing a row changes neither size nor
        // space. It shows that the reference picture itself has no point left there, so the
        // comparison below cannot pass with both charts still drawing it.
        if (change == "remove")
            QCOMPARE(expected.pixel(newest), empty.pixel(newest));
        // Grabs the first chart again on each try, which leaves it time for pending updates; the
        // expected picture was taken once and stays fixed.
        QTRY_COMPARE(canvasShown(chart), expected);
    }

    // The current row's marker stands at its value in its colour; a row
    // without a usable value hides it.
    void selectionMarker()
    {
        auto project = QSharedPointer<Application::MeasurementProject>::create();
        Application::HierarchicalMeasurementsModel model(project);
        project->addMeasurement(reading(CIEPlotA, QStringLiteral("A"), Qt::blue));
        project->addMeasurement(reading(Spectrane::Tristimulus(5.0), QStringLiteral("Y")));
        QItemSelectionModel selection(&model);
        CIEPlot plot;
        plot.setModel(&model);
        plot.setSelectionModel(&selection);
        selection.setCurrentIndex(model.index(0, 0), QItemSelectionModel::ClearAndSelect);
        QVERIFY(plot.isTristimulusMarkerVisible());
        QVERIFY(ciePlotNear(plot.tristimulusMarkerPosition(), CIEPlotA.CIExy()));
        selection.setCurrentIndex(model.index(1, 0), QItemSelectionModel::ClearAndSelect);
        QVERIFY(!plot.isTristimulusMarkerVisible());
        // The marker is already hidden by the row without a chromaticity. Making the usable row 0
        // current again would bring it back if the chart still listened to the selection model.
        plot.setSelectionModel(nullptr);
        selection.setCurrentIndex(model.index(0, 0), QItemSelectionModel::ClearAndSelect);
        QVERIFY(!plot.isTristimulusMarkerVisible());
    }

    // Equal profiles change nothing; a dropped profile is checked, previewed
    // while dragged and applied when dropped; anything else is refused.
    void colourProfilesAndDrops()
    {
        CIEPlot plot;
        QSignalSpy changed(&plot, &CIEPlot::colorProfileChanged);
        // A new chart has no profile, so clearing it is no change and must not send the signal.
        plot.clearColorProfile();
        QCOMPARE(changed.count(), 0);
        plot.setColorProfile(ciePlotSrgb());
        plot.setColorProfile(ciePlotSrgb());
        QCOMPARE(changed.count(), 1);
        QCOMPARE(plot.gamut().size(), 4);

        // Differs from the profile already set in its red primary alone, enough to count as a
        // change when dropped.
        Spectrane::ColorProfile wide = ciePlotSrgb();
        wide.setRed(Spectrane::CIE::Yxy_to_XYZ(26.0, 0.70, 0.29));
        QMimeData mime;
        mime.setData(Pexaro::colorProfileMimeType(), Pexaro::ColorProfileDrop::encode(wide));
        // Drag events only point to the mime data, so it has to outlive them. sendEvent() handles
        // the event before it returns, so acceptance and preview can be checked straight away.
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(&plot, &enter);
        QVERIFY(enter.isAccepted());
        QVERIFY(plot.isDragPreviewVisible());
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&plot, &drop);
        QVERIFY(drop.isAccepted());
        QVERIFY(!plot.isDragPreviewVisible());
        QCOMPARE(changed.count(), 2);
        QVERIFY(!(plot.colorProfile() != wide));

        QMimeData junk;
        // The length has to be given because the data starts with a zero byte, where a plain C
        // string would end: 4 escaped bytes and 7 letters make 11. The g also ends the last hex
        // escape, as it is no hex digit.
        junk.setData(Pexaro::colorProfileMimeType(), QByteArray("\x00\x00\x00\x08garbage", 11));
        QDragEnterEvent enterJunk(QPoint(10, 10), Qt::CopyAction, &junk, Qt::LeftButton,
                                  Qt::NoModifier);
        QApplication::sendEvent(&plot, &enterJunk);
        QVERIFY(!enterJunk.isAccepted());
        QDropEvent dropJunk(QPointF(10, 10), Qt::CopyAction, &junk, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&plot, &dropJunk);
        // The count is still 2, from the first profile and the good drop, so the refused data did
        // not reach the chart's profile.
        QCOMPARE(changed.count(), 2);
    }

    void elements_data()
    {
        QTest::addColumn<int>("element");
        QTest::addColumn<bool>("atStart");
        QTest::newRow("Color") << int(CIEPlot::Color) << true;
        QTest::newRow("Locus") << int(CIEPlot::Locus) << true;
        QTest::newRow("Labels") << int(CIEPlot::Labels) << true;
        // The only known element that starts switched off. spaces() finds it on after setting a
        // profile, while elements() can switch it on without one.
        QTest::newRow("Gamut") << int(CIEPlot::Gamut) << false;
        QTest::newRow("PlanckianLocus") << int(CIEPlot::PlanckianLocus) << true;
        QTest::newRow("Grid") << int(CIEPlot::Grid) << true;
        QTest::newRow("Axes") << int(CIEPlot::Axes) << true;
        QTest::newRow("Title") << int(CIEPlot::Title) << true;
        QTest::newRow("Tracker") << int(CIEPlot::Tracker) << true;
        QTest::newRow("unknown") << 3 << false;
    }
    void elements()
    {
        QFETCH(int, element);
        QFETCH(bool, atStart);
        CIEPlot plot;
        auto const e = CIEPlot::Element(element);
        QCOMPARE(plot.isElementVisible(e), atStart);
        plot.setElementVisible(e, !atStart);
        // A number that names no element reads as hidden before and after the call, so switching
        // it on has no effect. Each known element must report the opposite of its start value.
        QCOMPARE(plot.isElementVisible(e), element == 3 ? false : !atStart);
    }
};

VISTREL_TEST(TestCIEPlot)
#include "tst_cieplot.moc"
