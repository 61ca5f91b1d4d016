/*
 * Builds a Qwt plot with a grid inside a widget and keeps the pixel data type that decides both
 * which counts are read and how the left axis is titled. A subclass changes the type through
 * storePixelDataType(), then fetches counts with rawPixels() and draws them itself. The private
 * object only points at the plot, grid and layout; it does not delete them.
 */
#include "rawpixelchart.h"

#include <pexaro/views/common/plot.h>

#include <colorimeter/ireadings.h>

#include <qwt_plot_grid.h>
#include <qwt_plot_renderer.h>
#include <qwt_scale_draw.h>
#include <qwt_scale_widget.h>

#include <QFrame>
#include <QPainter>
#include <QPen>
#include <QVBoxLayout>

namespace Visualization {
namespace Internal {

class RawPixelChartPrivate
{
public:
    // Type 2 is the difference of light and dark, as the axis title shows.
    Colorimeter::PixelDataType pixelDataType = Colorimeter::PixelDataType(2);
    Plot *plot = nullptr;
    QwtPlotGrid *grid = nullptr;
    QVBoxLayout *layout = nullptr;
};

} // namespace Internal

RawPixelChart::RawPixelChart(QWidget *parent)
    : QWidget(parent)
    , d(new Internal::RawPixelChartPrivate)
{
    d->plot = new Internal::Plot(this);
    QWidget *canvas = d->plot->canvas();
    QSizePolicy policy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    policy.setHeightForWidth(true);
    canvas->setSizePolicy(policy);
    if (auto *frame = qobject_cast<QFrame *>(canvas))
        frame->setFrameStyle(QFrame::NoFrame);
    d->plot->setAxisAutoScale(QwtPlot::yLeft, true);
    d->plot->setAxisAutoScale(QwtPlot::xBottom, true);

    d->grid = new QwtPlotGrid;
    // Width 0 is a cosmetic pen, one pixel wide at any scale.
    d->grid->setPen(QPen(QColor(200, 200, 255, 125), 0, Qt::DashLine));
    d->grid->attach(d->plot);

    // The axis keeps its width while the numbers change.
    QwtScaleWidget *left = d->plot->axisWidget(QwtPlot::yLeft);
    left->scaleDraw()->setMinimumExtent(
        left->fontMetrics().horizontalAdvance(QStringLiteral("0.0000")));

    d->layout = new QVBoxLayout(this);
    d->layout->addWidget(d->plot);
    d->plot->setMinimumSize(100, 100);
    // Has to come after the plot is created, because it writes to the plot's axes.
    updateAxisTitles();
}

// Defined here, where the private class is complete, as the unique_ptr needs for deleting it.
RawPixelChart::~RawPixelChart() = default;

Colorimeter::PixelDataType RawPixelChart::pixelDataType() const
{
    return d->pixelDataType;
}

// A null reading also ends in an empty vector, since the cast of a null pointer is null.
QVector<int> RawPixelChart::rawPixels(Meter::IReadingPtr const &reading) const
{
    auto const *colorimeter = dynamic_cast<Colorimeter::IColorimeterReading *>(reading.data());
    return colorimeter ? colorimeter->pixels(d->pixelDataType) : QVector<int>();
}

// The result tells the caller whether the counts must be fetched again; the curves are not touched
// here.
bool RawPixelChart::storePixelDataType(Colorimeter::PixelDataType type)
{
    if (type == d->pixelDataType)
        return false;
    d->pixelDataType = type;
    updateAxisTitles();
    return true;
}

void RawPixelChart::updateAxisTitles()
{
    d->plot->setAxisTitle(QwtPlot::xBottom, tr("Pixels"));
    QString left;
    switch (int(d->pixelDataType)) {
    case 0:
        left = tr("Light");
        break;
    case 1:
        left = tr("Dark");
        break;
    // Takes 2 and also any value outside the known types.
    default:
        left = tr("Difference (Light - Dark)");
        break;
    }
    d->plot->setAxisTitle(QwtPlot::yLeft, left);
}

void RawPixelChart::toggleGrid()
{
    d->grid->setVisible(!d->grid->isVisible());
    // Hiding an item redraws the plot by itself only with auto-replot on, so the redraw is asked
    // for.
    d->plot->replot();
}

bool RawPixelChart::isGridVisible() const
{
    return d->grid->isVisible();
}

QImage RawPixelChart::image() const
{
    QImage image(d->plot->size(), QImage::Format_ARGB32);
    // A plot of zero width or height gives a null image, which cannot be painted on.
    if (image.isNull())
        return image;
    // A new QImage holds undefined pixels until it is filled.
    image.fill(Qt::white);
    QPainter painter(&image);
    QwtPlotRenderer().render(d->plot, &painter, QRectF(0, 0, image.width(), image.height()));
    return image;
}

QwtPlot *RawPixelChart::plot() const
{
    return d->plot;
}

QVBoxLayout *RawPixelChart::chartLayout() const
{
    return d->layout;
}

} // namespace Visualization
