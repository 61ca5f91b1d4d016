// Two figures of the calibration program's Test and Tools modes.
//
// 1. The Test mode with its five views over a growing project: 10,000
//    captures, one per turn of the event loop, each placed by the Data
//    view's insert settings and shown by every view. The last 1,000 should
//    take at most twice as long as the first 1,000.
// 2. One refresh of the wavelength-alignment plot (512 pixels, seven bands
//    measured and drawn): a new reading, then the plot drawn on an image.
//    The baseline is the same work done by the simplest correct code, bare
//    QPainter calls on an image of the same size: the polyline of the same
//    512 points, the seven band zones with their centre lines, and the same
//    texts in the plot's fonts, each laid out and drawn by
//    QPainter::drawText: the axis tick labels (formatted as the axes do),
//    the two axis titles (the left one turned upright) and the seven
//    three-line band labels (formatted from the band's numbers). The plot
//    also draws a grid, tick marks, the label boxes and measures the bands;
//    the baseline leaves those out. At most three times as long.
#include "../benchsupport.h"

#include <mendora/base/calibrationapplication.h>
#include <mendora/testmode/testmode.h>
#include <mendora/tools/wavelengthalignmentrawpixelsplot.h>
#include <pexaro/views/table/measurementsview.h>

#include <colorimeter/readings.h>
#include <colorimeter/wavelengthcorrectionband.h>
#include <corvane/model/measurementproject.h>
#include <corvane/shell/actionmanager.h>
#include <mensurix/standardmeasurement.h>
#include <spectrane/colorimetry/colormatchingfunction.h>
#include <spectrane/colorimetry/tristimulus.h>

#include <qwt_plot.h>
#include <qwt_scale_widget.h>
#include <qwt_text.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QTimer>

#include <cmath>
#include <cstdio>

namespace {

// A reading with a tristimulus value and 512 pixel counts: seven Gaussian
// lines over a base.
class BenchReading : public Colorimeter::ColorimeterReading
{
public:
    explicit BenchReading(int seed)
        : m_value(30 + seed % 7, 40 + seed % 5, 50 + seed % 3)
    {
        m_pixels.resize(512);
        for (int p = 0; p < 512; ++p) {
            double count = 1000;
            for (int line = 0; line < 7; ++line) {
                double const centre = 40 + line * 65 + (seed % 3);
                count += 30000 * std::exp(-0.5 * std::pow((p - centre) / 2.0, 2));
            }
            m_pixels[p] = int(count);
        }
    }
    Spectrane::Tristimulus tristimulus(Spectrane::ColorMatchingFunctionType) const override
    {
        return m_value;
    }
    Spectrane::Tristimulus
    tristimulus(QSharedPointer<Spectrane::ColorMatchingFunction>) const override
    {
        return Spectrane::Tristimulus();
    }
    int peakRawPixel(Colorimeter::PixelDataType, int *index) const override
    {
        if (index)
            *index = -1;
        return 0;
    }
    QVector<int> pixels(Colorimeter::PixelDataType) const override { return m_pixels; }

private:
    Spectrane::Tristimulus m_value;
    QVector<int> m_pixels;
};

class BenchBands : public Colorimeter::IWavelengthConfiguration
{
public:
    BenchBands()
    {
        for (int line = 0; line < 7; ++line)
            m_bands << QSharedPointer<Colorimeter::WavelengthCorrectionBand>(
                new Colorimeter::WavelengthCorrectionBand(30 + line * 65, 50 + line * 65,
                                                          400 + 50 * line, true));
    }
    bool initialize() override { return true; }
    QSharedPointer<Colorimeter::WavelengthCorrectionBand> band(int index) override
    {
        return m_bands.value(index);
    }
    QSharedPointer<Colorimeter::WavelengthCorrectionBand> primaryBand() override
    {
        return m_bands.value(3);
    }
    int bandCount() const override { return m_bands.size(); }
    int primaryBandIndex() const override { return 3; }
    short sensorElements() const override { return 512; }
    int pixelRange() const override { return 10; }
    double dispersion() const override { return 0.8; }

private:
    QList<QSharedPointer<Colorimeter::WavelengthCorrectionBand>> m_bands;
};

// 10,000 captures through the event loop; milliseconds of the first and
// the last 1,000.
bool testModeCaptures(Application::IApplication *application, int insertMode, double &first,
                      double &last)
{
    Calibrator::TestMode mode(application);
    mode.resize(1000, 700);
    mode.show();
    if (auto *data = dynamic_cast<Visualization::MeasurementsView *>(
            static_cast<Application::IWorkspace &>(mode).view(QStringLiteral("Data"), 0)))
        data->setInsertMode(Visualization::InsertMode(insertMode));
    int const total = Bench::sized(10000, 200);
    int const blockSize = total / 10;
    QList<Meter::IReadingPtr> readings;
    for (int i = 0; i < 16; ++i)
        readings << Meter::IReadingPtr(new BenchReading(i));
    int done = 0;
    QElapsedTimer block;
    QList<double> blocks;
    QEventLoop loop;
    QTimer tick;
    tick.setInterval(0);
    QObject::connect(&tick, &QTimer::timeout, [&]() {
        if (done % blockSize == 0)
            block.start();
        mode.addMeasurement(Application::IMeasurementPtr(
            new Measurements::StandardMeasurement(readings.at(done % readings.size()))));
        ++done;
        if (done % blockSize == 0)
            blocks << double(block.nsecsElapsed()) / 1e6;
        if (done == total) {
            tick.stop();
            loop.quit();
        }
    });
    tick.start();
    loop.exec();
    if (blocks.size() != 10 || mode.project()->count() != total)
        return false;
    first = blocks.first();
    last = blocks.last();
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Brenvale"));
    QCoreApplication::setApplicationName(QStringLiteral("CalibrationModesBench"));
    Calibrator::CalibrationApplication services;
    auto *application = &services;
    QAction exportCommand(QStringLiteral("Export"));
    QAction importCommand(QStringLiteral("Import"));
    application->actionManager()->registerAction(&exportCommand, "Varnelle.File.Export");
    application->actionManager()->registerAction(&importCommand, "Varnelle.File.Import");

    // Both insert settings of the Data view: new measurements at the end,
    // and in front (the default), where every view's kept row indexes move
    // with each insertion.
    for (int insertMode :
         { int(Visualization::InsertAtEnd), int(Visualization::InsertAtBeginning) }) {
        double first = 0;
        double last = 0;
        if (!testModeCaptures(application, insertMode, first, last)) {
            std::fprintf(stderr, "the Test mode did not place every capture\n");
            return 1;
        }
        Bench::report(insertMode == Visualization::InsertAtEnd
                          ? "Test mode, last 1000 of 10000, insert last"
                          : "Test mode, last 1000 of 10000, insert first",
                      last * 1e6 / 1000, "first 1000 (per capture)", first * 1e6 / 1000);
    }

    Calibrator::WavelengthAlignmentRawPixelsPlot plot;
    plot.resize(900, 500);
    plot.plot()->resize(900, 500);
    plot.show();
    plot.setWavelengthConfiguration(
        QSharedPointer<Colorimeter::IWavelengthConfiguration>(new BenchBands));
    QList<Meter::IReadingPtr> const frames { Meter::IReadingPtr(new BenchReading(0)),
                                             Meter::IReadingPtr(new BenchReading(1)) };
    QImage target(plot.plot()->size(), QImage::Format_ARGB32);
    int frame = 0;
    double const refresh = Bench::nsPerCall([&]() {
        plot.setReading(frames.at(frame++ % 2));
        QPainter painter(&target);
        plot.plot()->render(&painter);
    });

    QVector<int> const counts = BenchReading(0).pixels(Colorimeter::PixelDataType(2));
    QFont const tickFont = plot.plot()->axisWidget(QwtPlot::xBottom)->font();
    QFont const titleFont = plot.plot()->axisTitle(QwtPlot::xBottom).font();
    QFont const bandFont;
    QString const bottomTitle = plot.plot()->axisTitle(QwtPlot::xBottom).text();
    QString const leftTitle = plot.plot()->axisTitle(QwtPlot::yLeft).text();
    QLocale const locale;
    double const bare = Bench::nsPerCall([&]() {
        QPainter painter(&target);
        painter.fillRect(target.rect(), Qt::white);
        QPolygonF line;
        line.reserve(counts.size());
        double const sx = target.width() / 512.0;
        double const sy = target.height() / 65536.0;
        for (int p = 0; p < counts.size(); ++p)
            line << QPointF(p * sx, target.height() - counts.at(p) * sy);
        painter.setPen(QPen(Qt::blue, 1));
        painter.drawPolyline(line);
        for (int band = 0; band < 7; ++band) {
            QRectF const zone((30 + band * 65) * sx, 0, 20 * sx, target.height());
            painter.fillRect(zone, QColor(0, 51, 102, 16));
            painter.drawLine(zone.center().x(), 0, zone.center().x(), target.height());
        }
        painter.setPen(Qt::black);
        painter.setFont(tickFont);
        for (int pixel = 0; pixel <= 500; pixel += 100)
            painter.drawText(QRectF(pixel * sx - 30, target.height() - 40, 60, 20),
                             Qt::AlignHCenter | Qt::AlignTop, locale.toString(double(pixel)));
        for (int count = 0; count <= 60000; count += 10000)
            painter.drawText(QRectF(0, target.height() - count * sy - 10, 50, 20),
                             Qt::AlignRight | Qt::AlignVCenter, locale.toString(double(count)));
        painter.setFont(titleFont);
        painter.drawText(QRectF(0, target.height() - 20, target.width(), 20), Qt::AlignCenter,
                         bottomTitle);
        painter.save();
        painter.translate(0, target.height());
        painter.rotate(-90);
        painter.drawText(QRectF(0, 0, target.height(), 20), Qt::AlignCenter, leftTitle);
        painter.restore();
        painter.setFont(bandFont);
        for (int band = 0; band < 7; ++band) {
            int const lower = 30 + band * 65;
            QString const text = QStringLiteral(" %1 nm. \n %2 - %3 px. \n BW: %4 nm. ")
                                     .arg(400 + 50 * band)
                                     .arg(lower)
                                     .arg(lower + 20)
                                     .arg(3.9, 2, 'f', 1);
            painter.drawText(QRectF((lower + 10) * sx - 60, 10, 120, 60), Qt::AlignCenter, text);
        }
    });
    Bench::report("Alignment plot refresh (512 px, 7 bands)", refresh,
                  "bare QPainter, same lines, texts", bare);
    return 0;
}
