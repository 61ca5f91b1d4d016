// The chromaticity chart: spaces, points from the measurement model,
// markers, colour profiles (also dropped), elements, and its picture.
#include "pexarotesting.h"

#include <pexaro/colorprofiledrop.h>
#include <pexaro/core/standardmeasurement.h>
#include <pexaro/views/colour/cieplot.h>

#include <colorimeter/readings.h>
#include <corvane/hierarchicalmeasurementsmodel.h>
#include <corvane/measurementproject.h>
#include <spectrane/cie.h>
#include <spectrane/colorprofile.h>
#include <spectrane/tristimulus.h>
#include <testregistry.h>

#include <qwt_plot.h>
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

bool ciePlotNear(QPointF const &a, QPointF const &b)
{
    return qAbs(a.x() - b.x()) < 1e-4 && qAbs(a.y() - b.y()) < 1e-4;
}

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
        QTest::newRow("1964") << 3 << QString::fromUtf8("CIE 1964 XYZ (xy) - 10° Observer") << "x10"
                              << 0.85 << 413 << QPointF();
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
        QCOMPARE(plot.locus().first(), plot.locus().last());
        QCOMPARE(plot.planckianLocus().size(), 141);
        plot.setWhitePointVisible(true);
        QSignalSpy changed(&plot, &CIEPlot::colorProfileChanged);
        plot.setColorProfile(ciePlotSrgb());
        QCOMPARE(changed.count(), 1);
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
        QCOMPARE(plot.pointCount(), 0); // queued
        QTRY_COMPARE(plot.pointCount(), 2);
        QVERIFY(ciePlotNear(plot.point(0), CIEPlotD65.CIExy()));
        QVERIFY(ciePlotNear(plot.point(1), CIEPlotA.CIExy()));

        project->addMeasurement(reading(Spectrane::Tristimulus(50.0), QStringLiteral("Y only")));
        QTRY_COMPARE(plot.pointCount(), 3);
        QCOMPARE(plot.point(2), QPointF(-1, -1));

        plot.setCIESpace(Spectrane::CIEupvp);
        QCOMPARE(plot.pointCount(), 3);
        QVERIFY(ciePlotNear(plot.point(1), CIEPlotA.CIEupvp()));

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
        plot.clearColorProfile();
        QCOMPARE(changed.count(), 0);
        plot.setColorProfile(ciePlotSrgb());
        plot.setColorProfile(ciePlotSrgb());
        QCOMPARE(changed.count(), 1);
        QCOMPARE(plot.gamut().size(), 4);

        Spectrane::ColorProfile wide = ciePlotSrgb();
        wide.setRed(Spectrane::CIE::Yxy_to_XYZ(26.0, 0.70, 0.29));
        QMimeData mime;
        mime.setData(Pexaro::colorProfileMimeType(), Pexaro::ColorProfileDrop::encode(wide));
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
        junk.setData(Pexaro::colorProfileMimeType(), QByteArray("\x00\x00\x00\x08garbage", 11));
        QDragEnterEvent enterJunk(QPoint(10, 10), Qt::CopyAction, &junk, Qt::LeftButton,
                                  Qt::NoModifier);
        QApplication::sendEvent(&plot, &enterJunk);
        QVERIFY(!enterJunk.isAccepted());
        QDropEvent dropJunk(QPointF(10, 10), Qt::CopyAction, &junk, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&plot, &dropJunk);
        QCOMPARE(changed.count(), 2);
    }

    void elements_data()
    {
        QTest::addColumn<int>("element");
        QTest::addColumn<bool>("atStart");
        QTest::newRow("Color") << int(CIEPlot::Color) << true;
        QTest::newRow("Locus") << int(CIEPlot::Locus) << true;
        QTest::newRow("Labels") << int(CIEPlot::Labels) << true;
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
        QCOMPARE(plot.isElementVisible(e), element == 3 ? false : !atStart);
    }
};

VISTREL_TEST(TestCIEPlot)
#include "tst_cieplot.moc"
