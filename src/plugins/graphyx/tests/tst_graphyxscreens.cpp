// Every view of the second build rendered with a few measurements of the
// measurement-types plug-in, to be looked at (<build>/screenshots/
// graphyx-*.png): each shows its chart or table, and its icons come from the
// library's own resources.
#include "graphyxtesting.h"
#include "screenshots.h"

#include <graphyx/colorgamutview.h>
#include <pexaro/views/colour/cieplot.h>
#include <pexaro/views/colour/cieview.h>
#include <pexaro/views/colour/criview.h>
#include <pexaro/views/colour/gammaview.h>
#include <pexaro/views/colour/labview.h>
#include <pexaro/views/colour/rgbview.h>
#include <pexaro/views/spectral/spectralview.h>
#include <pexaro/views/table/measurementsview.h>
#include <pexaro/views/temporal/flickerview.h>
#include <pexaro/views/temporal/responsetimeview.h>
#include <pexaro/views/trend/trendview.h>

#include <colorimeter/readings.h>
#include <spectrane/spectra/spectrum.h>
#include <testsupport/testregistry.h>

#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <functional>

namespace {

// Each test row builds one view, feeds it three blackbody spectra through a project's model, shows
// it, and checks the grabbed picture before saving it. The row's name picks both the view class
// and the picture's file name, so views_data() and the chain of comparisons in views() have to
// stay in step. One helper counts sampled colours to tell a drawn view from a blank one, the other
// looks for tool bar icons that fail to load. Queued events are delivered before the grab, since
// rows still waiting would be missing from the picture.
void addScreenMeasurements(GraphyxTesting::Project &project)
{
    struct Lamp
    {
        double kelvin;
        QColor color;
    };
    for (Lamp const &lamp :
         { Lamp { 2700.0, Qt::red }, Lamp { 4000.0, Qt::darkGreen }, Lamp { 6500.0, Qt::blue } })
        project.add(GraphyxTesting::standardMeasurement(
            QStringLiteral("%1 K").arg(lamp.kelvin),
            Meter::IReadingPtr(new Colorimeter::SpectralReading(
                Spectrane::Spectrum::blackbody(380, 780, 5, lamp.kelvin),
                QDateTime(QDate(2026, 12, 14), QTime(9, 0)))),
            lamp.color));
}

// Distinct colours in the image: a drawn view has many, a blank one few.
int screenColours(QImage const &image)
{
    // Every third pixel in both directions is enough: a 900 by 520 image needs 300 * 174 = 52200
    // reads instead of 468000. A null image has no width or height and counts 0.
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3)
            colours.insert(image.pixel(x, y));
    return colours.size();
}

// The icons of the view's tool bars, all loaded.
bool toolBarIconsLoad(QWidget *view)
{
    // The search also reaches bars nested deeper in the view. Actions without an icon, such as
    // separators, are passed over; what fails is an icon that was set but gives no pixmap, as one
    // made from a missing file does. A view without tool bars passes.
    for (QToolBar *bar : view->findChildren<QToolBar *>())
        for (QAction *action : bar->actions())
            if (!action->icon().isNull() && action->icon().pixmap(16, 16).isNull())
                return false;
    return true;
}

} // namespace

class TestGraphyxScreens : public QObject
{
    Q_OBJECT

private slots:
    void views_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("cie-1931") << "cie-1931";
        QTest::newRow("cie-1960") << "cie-1960";
        QTest::newRow("cie-1976") << "cie-1976";
        QTest::newRow("cie-1964") << "cie-1964";
        QTest::newRow("colorgamut") << "colorgamut";
        QTest::newRow("spectral") << "spectral";
        QTest::newRow("data") << "data";
        QTest::newRow("trend") << "trend";
        QTest::newRow("rgb") << "rgb";
        QTest::newRow("cri") << "cri";
        QTest::newRow("gamma") << "gamma";
        QTest::newRow("lab") << "lab";
        QTest::newRow("flicker") << "flicker";
        QTest::newRow("responsetime") << "responsetime";
    }

    void views()
    {
        QFETCH(QString, name);
        using namespace Visualization;
        std::unique_ptr<QWidget> view;
        if (name.startsWith("cie-")) {
            // The position in this list becomes the enum value, so "cie-1976" gives CIESpace(2)
            // and "cie-1964" gives CIESpace(3). The order therefore has to follow the enum and not
            // the years.
            int const space
                = QStringList { "cie-1931", "cie-1960", "cie-1976", "cie-1964" }.indexOf(name);
            view.reset(new CIEView(Spectrane::CIESpace(space), nullptr));
        } else if (name == "colorgamut") {
            view.reset(new ColorGamutView(Spectrane::CIESpace(0), nullptr));
        } else if (name == "spectral") {
            view.reset(new SpectralView(nullptr));
        } else if (name == "data") {
            view.reset(new MeasurementsView(nullptr));
        } else if (name == "trend") {
            view.reset(new TrendView(nullptr));
        } else if (name == "rgb") {
            view.reset(new RGBView(nullptr));
        } else if (name == "cri") {
            view.reset(new CRIView(nullptr));
        } else if (name == "gamma") {
            view.reset(new GammaView(nullptr));
        } else if (name == "lab") {
            view.reset(new LabView(nullptr));
        } else if (name == "flicker") {
            view.reset(new FlickerView(nullptr));
        } else {
            // Any name not matched above ends up here, so a new row needs its own branch before
            // this one.
            view.reset(new ResponseTimeView(nullptr));
        }
        GraphyxTesting::Project project;
        addScreenMeasurements(project);
        // The pointer is held as a QWidget, which has no setModel(), so the cast goes across to
        // the interface. Each class built above has to implement it.
        dynamic_cast<::Pexaro::IWorkspaceView *>(view.get())->setModel(&project.model);
        view->resize(900, 520);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        // Retried while events run, so an icon that is not ready at once does not fail the row.
        QTRY_VERIFY(toolBarIconsLoad(view.get()));
        // The charts take their rows queued: deliver them before the grab.
        QCoreApplication::sendPostedEvents();
        QImage const image = view->grab().toImage();
        QVERIFY2(screenColours(image) > 20, qPrintable(name));
        QVERIFY(ViewsTesting::saveScreenshot(image, QStringLiteral("graphyx-") + name));
    }
};

VISTREL_TEST(TestGraphyxScreens)
#include "tst_graphyxscreens.moc"
