#include "wavelengthalignmentrawpixelsplot.h"

#include <colorimeter/ireadings.h>
#include <colorimeter/wavelengthcorrectionband.h>
#include <meter/ireading.h>
#include <spectrane/spectrallines.h>

#include <qwt_painter.h>
#include <qwt_picker_machine.h>
#include <qwt_plot_canvas.h>
#include <qwt_plot_grid.h>
#include <qwt_plot_renderer.h>
#include <qwt_scale_draw.h>
#include <qwt_scale_widget.h>
#include <qwt_text.h>

#include <QFontMetrics>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace Calibrator {
namespace Internal {

class WavelengthAlignmentRawPixelsPlotPrivate
{
public:
    Plot *plot = nullptr;
    QwtPlotGrid *grid = nullptr;
    QHash<int, RawPixelCurve *> curves;
    QHash<int, BandZoneItem *> zones;
    QHash<int, BandMarker *> markers;
    QSharedPointer<Meter::IReading> reading;
    double averageBandwidth = 0;
    double primaryPeakBandwidth = 0;
    int peakOfPrimary = 0;
    int peakPixelOfPrimary = 0;
    Colorimeter::PixelDataType pixelDataType = Colorimeter::PixelDataType(2);
    QSharedPointer<Colorimeter::IWavelengthConfiguration> configuration;
    WavelengthAlignmentRawPixelsPlot *owner = nullptr;
};

namespace {

QColor const alignmentBandColour(0, 51, 102, 255);

QPen alignmentOutlinePen(double width, Qt::PenStyle style)
{
    return QPen(QBrush(alignmentBandColour), width, style, Qt::SquareCap, Qt::BevelJoin);
}

QwtText alignmentLabel(QString const &text, QFont const &font)
{
    QwtText label(text);
    label.setFont(font);
    label.setBorderRadius(5);
    label.setBackgroundBrush(QBrush(Qt::white, Qt::SolidPattern));
    label.setBorderPen(alignmentOutlinePen(0, Qt::SolidLine));
    return label;
}

} // namespace

double fullWidthAtHalfMaximum(QVector<int> const &pixels, int start, int end, int window)
{
    // A band reaching past the pixels is no line here; the shared width
    // would cut the window to the data instead.
    if (start >= 0 && end >= 0 && window >= 0 && !pixels.isEmpty()
        && (start >= pixels.size() || end >= pixels.size()))
        return -1;
    return Spectrane::fullWidthHalfMaximum(pixels, start, end, window);
}

Plot::Plot(QWidget *parent)
    : QwtPlot(parent)
{ }

Plot::~Plot() = default;

PlotTracker::PlotTracker(QWidget *canvas)
    : QwtPlotPicker(canvas)
{ }

PlotTracker::~PlotTracker() = default;

QwtText PlotTracker::trackerTextF(QPointF const &position) const
{
    QwtText text = QwtPlotPicker::trackerTextF(position);
    text.setBackgroundBrush(QBrush(QColor(255, 255, 255, 200), Qt::SolidPattern));
    return text;
}

RawPixelCurve::RawPixelCurve(QString const &title)
    : QwtPlotCurve(title)
{ }

RawPixelCurve::~RawPixelCurve()
{
    reading.clear();
}

void RawPixelCurve::fillCurve(QPainter *painter, QwtScaleMap const &xMap, QwtScaleMap const &yMap,
                              QRectF const &canvasRect, QPolygonF &polygon) const
{
    QwtPlotCurve::fillCurve(painter, xMap, yMap, canvasRect, polygon);
}

RawPixelChartData::RawPixelChartData(WavelengthAlignmentRawPixelsPlot const &plot,
                                     QSharedPointer<Meter::IReading> reading)
    : m_plot(plot)
    , m_bounds(0, 0, -1, -1)
    , m_reading(std::move(reading))
    , m_pixels(m_plot.rawPixels(m_reading))
{ }

RawPixelChartData::~RawPixelChartData() = default;

QVector<int> RawPixelChartData::rawPixels() const
{
    return m_pixels;
}

size_t RawPixelChartData::size() const
{
    return size_t(m_pixels.size());
}

QPointF RawPixelChartData::sample(size_t i) const
{
    if (i < size_t(m_pixels.size()))
        return QPointF(double(i), double(m_pixels.at(int(i))));
    return QPointF(0, 0);
}

QRectF RawPixelChartData::boundingRect() const
{
    if (m_bounds.width() < 0)
        m_bounds = qwtBoundingRect(*this);
    return m_bounds;
}

void RawPixelChartData::setRectOfInterest(QRectF const &) { }

BandZoneItem::BandZoneItem(QString const &title)
{
    setTitle(title);
    setZ(11);
    setOrientation(Qt::Vertical);
}

BandZoneItem::~BandZoneItem() = default;

void BandZoneItem::setBand(QSharedPointer<Colorimeter::WavelengthCorrectionBand> band)
{
    m_band = std::move(band);
    if (!m_band) {
        hide();
        return;
    }
    setInterval(double(m_band->lowerPixel()), double(m_band->upperPixel()));
    show();
    setTitle(QStringLiteral("%1- %2").arg(m_band->lowerPixel()).arg(m_band->upperPixel()));
}

BandMarker::BandMarker(QString const &title, QwtPlotMarker::LineStyle style)
{
    setTitle(title);
    setZ(11);
    setLineStyle(style);
    setLabelAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setLinePen(alignmentOutlinePen(0.5, Qt::DashLine));
    hide();
}

BandMarker::~BandMarker() = default;

QRectF BandMarker::labelSpan(QRectF const &canvasRect) const
{
    QwtPlot const *owner = plot();
    if (!owner || label().isEmpty())
        return QRectF();
    QSizeF const size = label().textSize();
    double const x = owner->canvasMap(xAxis()).transform(xValue());
    QRectF area(QPointF(x - size.width() / 2, canvasRect.top() + spacing()), size);
    // Bands at the ends of the sensor keep their label inside the canvas.
    if (area.right() > canvasRect.right())
        area.moveRight(canvasRect.right());
    if (area.left() < canvasRect.left())
        area.moveLeft(canvasRect.left());
    return area;
}

QRectF BandMarker::labelArea(QRectF const &canvasRect) const
{
    QRectF const own = labelSpan(canvasRect);
    QwtPlot const *owner = plot();
    if (!owner || own.isNull())
        return own;
    // Every shown band label of the plot, from left to right; each goes to
    // the first row where it clears the labels already there.
    QList<QPair<QRectF, BandMarker const *>> spans;
    for (QwtPlotItem const *item : owner->itemList(QwtPlotItem::Rtti_PlotMarker)) {
        auto const *marker = dynamic_cast<BandMarker const *>(item);
        if (!marker || !marker->isVisible())
            continue;
        QRectF const span = marker->labelSpan(canvasRect);
        if (!span.isNull())
            spans.append({ span, marker });
    }
    std::stable_sort(spans.begin(), spans.end(),
                     [](auto const &a, auto const &b) { return a.first.left() < b.first.left(); });
    double const gap = 4;
    QVector<double> rowEnds;
    double rowHeight = 0;
    for (auto const &span : qAsConst(spans))
        rowHeight = qMax(rowHeight, span.first.height() + gap);
    for (auto const &span : qAsConst(spans)) {
        int row = 0;
        while (row < rowEnds.size() && rowEnds.at(row) + gap > span.first.left())
            ++row;
        if (row == rowEnds.size())
            rowEnds.append(span.first.right());
        else
            rowEnds[row] = span.first.right();
        if (span.second == this)
            return own.translated(0, row * rowHeight);
    }
    return own;
}

void BandMarker::drawLabel(QPainter *painter, QRectF const &canvasRect, QPointF const &) const
{
    QRectF const area = labelArea(canvasRect);
    if (!area.isNull())
        label().draw(painter, area);
}

void BandMarker::setBand(QSharedPointer<Colorimeter::WavelengthCorrectionBand> band)
{
    m_band = std::move(band);
    if (!m_band) {
        hide();
        return;
    }
    show();
    int const lower = short(m_band->lowerPixel());
    int const upper = short(m_band->upperPixel());
    setValue(lower + (upper - lower) * 0.5, 0);
    QFont font;
    font.setPointSize(qMax(1, font.pointSize() - 3));
    setLabel(alignmentLabel(QStringLiteral(" %1 - %2 px. ").arg(lower).arg(upper), font));
}

void BandMarker::updateFromPixels(
    QVector<int> pixels, QSharedPointer<Colorimeter::IWavelengthConfiguration> const &configuration)
{
    if (!m_band)
        return;
    int const lower = short(m_band->lowerPixel());
    int const upper = short(m_band->upperPixel());
    double const wavelength = m_band->peakWavelength();
    int const n = short(pixels.size());
    int const start = n > lower ? lower : n - 1;
    int const end = n > upper ? upper : n - 1;
    int const window = configuration ? configuration->pixelRange() : 1;
    double const dispersion = configuration ? configuration->dispersion() : 1.0;

    double const width = fullWidthAtHalfMaximum(pixels, start, end, window);
    m_bandwidth = width * dispersion;
    // A band whose half-maximum edges are not found has no width: it says
    // so rather than showing a negative one.
    QString const bandwidthText
        = width > 0 ? QStringLiteral("%1").arg(m_bandwidth, 2, 'f', 1) : QStringLiteral("NA");
    QString const text = QStringLiteral(" %1 nm. \n %2 - %3 px. \n BW: %4 nm. ")
                             .arg(wavelength)
                             .arg(lower)
                             .arg(upper)
                             .arg(bandwidthText);

    if (start >= 0 && end >= 0 && !pixels.isEmpty()) {
        int best = 0;
        int bestPixel = start;
        for (int p = start; p <= end && p < pixels.size(); ++p) {
            if (pixels.at(p) > best) {
                best = pixels.at(p);
                bestPixel = p;
            }
        }
        m_peakPixel = bestPixel;
        m_peak = best;
    } else {
        m_peak = 0;
    }
    setLabel(alignmentLabel(text, QFont()));
}

} // namespace Internal

WavelengthAlignmentRawPixelsPlot::WavelengthAlignmentRawPixelsPlot(QWidget *parent)
    : QWidget(parent)
    , d(new Internal::WavelengthAlignmentRawPixelsPlotPrivate)
{
    d->owner = this;
    d->plot = new Internal::Plot(this);
    QSizePolicy policy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    policy.setHeightForWidth(true);
    d->plot->canvas()->setSizePolicy(policy);
    if (auto *canvas = qobject_cast<QwtPlotCanvas *>(d->plot->canvas()))
        canvas->setFrameStyle(QFrame::NoFrame);
    d->plot->setAxisAutoScale(QwtPlot::yLeft, true);
    d->plot->setAxisAutoScale(QwtPlot::xBottom, true);

    d->grid = new QwtPlotGrid;
    d->grid->setPen(QPen(QColor(200, 200, 255, 125), 0, Qt::DashLine));
    d->grid->attach(d->plot);

    auto *tracker = new Internal::PlotTracker(d->plot->canvas());
    tracker->setTrackerMode(QwtPicker::AlwaysOn);
    tracker->setStateMachine(new QwtPickerTrackerMachine);
    tracker->setMousePattern(QwtEventPattern::MouseSelect2, Qt::RightButton, Qt::ControlModifier);
    tracker->setMousePattern(QwtEventPattern::MouseSelect3, Qt::RightButton);
    tracker->setRubberBandPen(QColor(Qt::darkBlue));
    tracker->setTrackerPen(QColor(Qt::darkBlue));
    tracker->setEnabled(true);

    if (QwtScaleWidget *left = d->plot->axisWidget(QwtPlot::yLeft))
        d->plot->axisScaleDraw(QwtPlot::yLeft)
            ->setMinimumExtent(
                QFontMetrics(left->font()).horizontalAdvance(QStringLiteral("0.0000")));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(d->plot);
    createPlot();
    d->plot->setMinimumSize(100, 100);
    connect(this, &WavelengthAlignmentRawPixelsPlot::readingChanged, this,
            &WavelengthAlignmentRawPixelsPlot::updatePlot);
}

WavelengthAlignmentRawPixelsPlot::~WavelengthAlignmentRawPixelsPlot() = default;

void WavelengthAlignmentRawPixelsPlot::createPlot()
{
    updateAxisTitles();
}

void WavelengthAlignmentRawPixelsPlot::updateAxisTitles()
{
    d->plot->setTitle(QString());
    d->plot->setAxisTitle(QwtPlot::xBottom, tr("Pixels"));
    QString left;
    switch (int(d->pixelDataType)) {
    case 0:
        left = tr("Light");
        break;
    case 1:
        left = tr("Dark");
        break;
    default:
        left = tr("Difference (Light - Dark)");
        break;
    }
    d->plot->setAxisTitle(QwtPlot::yLeft, left);
}

void WavelengthAlignmentRawPixelsPlot::setReading(QSharedPointer<Meter::IReading> reading)
{
    d->reading = std::move(reading);
    emit readingChanged();
}

QSharedPointer<Meter::IReading> WavelengthAlignmentRawPixelsPlot::reading() const
{
    return d->reading;
}

QSharedPointer<Meter::IReading> WavelengthAlignmentRawPixelsPlot::currentReading()
{
    return d->reading;
}

void WavelengthAlignmentRawPixelsPlot::setWavelengthConfiguration(
    QSharedPointer<Colorimeter::IWavelengthConfiguration> configuration)
{
    d->configuration = std::move(configuration);
    if (d->configuration)
        d->configuration->initialize();
    displayBands();
}

QSharedPointer<Colorimeter::IWavelengthConfiguration>
WavelengthAlignmentRawPixelsPlot::wavelengthConfiguration() const
{
    return d->configuration;
}

Colorimeter::PixelDataType WavelengthAlignmentRawPixelsPlot::pixelDataType() const
{
    return d->pixelDataType;
}

void WavelengthAlignmentRawPixelsPlot::setPixelDataType(Colorimeter::PixelDataType type)
{
    if (type == d->pixelDataType)
        return;
    d->pixelDataType = type;
    updateAxisTitles();
    insertCurve(0);
    d->plot->replot();
}

void WavelengthAlignmentRawPixelsPlot::updatePlot()
{
    insertCurve(0);
}

void WavelengthAlignmentRawPixelsPlot::toggleGrid()
{
    d->grid->setVisible(!d->grid->isVisible());
    d->plot->replot();
}

bool WavelengthAlignmentRawPixelsPlot::isGridVisible() const
{
    return d->grid->isVisible();
}

double WavelengthAlignmentRawPixelsPlot::averageBandwidth() const
{
    return d->averageBandwidth;
}

double WavelengthAlignmentRawPixelsPlot::primaryPeakBandwidth() const
{
    return d->primaryPeakBandwidth;
}

int WavelengthAlignmentRawPixelsPlot::peakOfPrimary() const
{
    return d->peakOfPrimary;
}

int WavelengthAlignmentRawPixelsPlot::peakPixelOfPrimary() const
{
    return d->peakPixelOfPrimary;
}

bool WavelengthAlignmentRawPixelsPlot::storeBandProperties(double averageBandwidth,
                                                           int peakOfPrimary,
                                                           int peakPixelOfPrimary,
                                                           double primaryPeakBandwidth)
{
    bool changed = false;
    if (!qFuzzyCompare(1 + d->averageBandwidth, 1 + averageBandwidth)) {
        d->averageBandwidth = averageBandwidth;
        changed = true;
    }
    if (!qFuzzyCompare(1 + d->primaryPeakBandwidth, 1 + primaryPeakBandwidth)) {
        d->primaryPeakBandwidth = primaryPeakBandwidth;
        changed = true;
    }
    if (d->peakOfPrimary != peakOfPrimary) {
        d->peakOfPrimary = peakOfPrimary;
        changed = true;
    }
    if (d->peakPixelOfPrimary != peakPixelOfPrimary) {
        d->peakPixelOfPrimary = peakPixelOfPrimary;
        changed = true;
    }
    return changed;
}

void WavelengthAlignmentRawPixelsPlot::setBandProperties(double averageBandwidth, int peakOfPrimary,
                                                         int peakPixelOfPrimary,
                                                         double primaryPeakBandwidth)
{
    if (storeBandProperties(averageBandwidth, peakOfPrimary, peakPixelOfPrimary,
                            primaryPeakBandwidth))
        emit bandPropertyUpdated();
}

void WavelengthAlignmentRawPixelsPlot::removeBands()
{
    for (Internal::BandZoneItem *zone : qAsConst(d->zones)) {
        zone->detach();
        delete zone;
    }
    d->zones.clear();
    for (Internal::BandMarker *marker : qAsConst(d->markers)) {
        marker->detach();
        delete marker;
    }
    d->markers.clear();
}

void WavelengthAlignmentRawPixelsPlot::displayBands()
{
    removeBands();
    if (!d->configuration) {
        d->plot->replot();
        return;
    }
    d->plot->setAxisAutoScale(QwtPlot::yLeft, false);
    d->plot->setAxisScale(QwtPlot::yLeft, 0, 1024, 0);
    d->plot->setAxisAutoScale(QwtPlot::xBottom, false);
    d->plot->setAxisScale(QwtPlot::xBottom, 0, d->configuration->sensorElements(), 0);
    QColor zonePen(Qt::lightGray);
    zonePen.setAlpha(100);
    for (int i = 0; i < d->configuration->bandCount(); ++i) {
        auto *zone = new Internal::BandZoneItem(QString());
        zone->setOrientation(Qt::Vertical);
        zone->setPen(QPen(zonePen, 0, Qt::SolidLine));
        zone->setBrush(QBrush(QColor(0, 51, 102, 16), Qt::SolidPattern));
        zone->hide();
        zone->attach(d->plot);
        zone->setBand(d->configuration->band(i));
        d->zones.insert(i, zone);
        auto *marker = new Internal::BandMarker(tr("Band %1").arg(i + 1), QwtPlotMarker::VLine);
        marker->hide();
        marker->attach(d->plot);
        marker->setBand(d->configuration->band(i));
        d->markers.insert(i, marker);
    }
    d->plot->replot();
}

void WavelengthAlignmentRawPixelsPlot::insertCurve(int)
{
    Internal::RawPixelCurve *curve = d->curves.value(0);
    QVector<int> const pixels = rawPixels(d->reading);
    d->plot->setAxisAutoScale(QwtPlot::yLeft, false);
    d->plot->setAxisScale(QwtPlot::yLeft, 0, 65536, 0);
    d->plot->setAxisAutoScale(QwtPlot::xBottom, false);
    d->plot->setAxisScale(QwtPlot::xBottom, 0, pixels.size(), 0);
    if (!curve)
        curve = new Internal::RawPixelCurve(QString());
    curve->setPen(QPen(QColor(0, 0, 255), 1));
    curve->setData(new Internal::RawPixelChartData(*this, d->reading));
    curve->reading = d->reading;
    if (curve->plot() != d->plot)
        curve->attach(d->plot);
    d->curves.insert(0, curve);

    double sum = 0;
    int count = 0;
    double primaryBandwidth = 0;
    int primaryPeak = 0;
    int primaryPeakPixel = 0;
    QSharedPointer<Colorimeter::WavelengthCorrectionBand> const primary = d->configuration
        ? d->configuration->primaryBand()
        : QSharedPointer<Colorimeter::WavelengthCorrectionBand>();
    for (Internal::BandMarker *marker : qAsConst(d->markers)) {
        marker->updateFromPixels(pixels, d->configuration);
        // A band without a measurable width stays out of the average.
        if (marker->band() && marker->band()->useForAverage() && marker->bandwidth() > 0) {
            sum += marker->bandwidth();
            ++count;
        }
        if (primary && marker->band() == primary) {
            primaryBandwidth = marker->bandwidth();
            primaryPeak = marker->peak();
            primaryPeakPixel = marker->peakPixel();
        }
    }
    double const average = count >= 1 ? sum / count : 0;
    setBandProperties(average, primaryPeak, primaryPeakPixel, primaryBandwidth);
    d->plot->replot();
}

void WavelengthAlignmentRawPixelsPlot::removeCurve(int identifier)
{
    if (!d->curves.contains(identifier))
        return;
    Internal::RawPixelCurve *curve = d->curves.take(identifier);
    if (curve) {
        curve->detach();
        delete curve;
    }
    d->plot->replot();
}

void WavelengthAlignmentRawPixelsPlot::clearCurves()
{
    for (Internal::RawPixelCurve *curve : qAsConst(d->curves)) {
        if (curve) {
            curve->detach();
            delete curve;
        }
    }
    d->curves.clear();
    d->plot->replot();
}

void WavelengthAlignmentRawPixelsPlot::reset()
{
    clearCurves();
}

QVector<int>
WavelengthAlignmentRawPixelsPlot::rawPixels(QSharedPointer<Meter::IReading> reading) const
{
    auto *colorimeter = dynamic_cast<Colorimeter::IColorimeterReading *>(reading.data());
    if (!colorimeter)
        return QVector<int>();
    return colorimeter->pixels(d->pixelDataType);
}

QVector<int> WavelengthAlignmentRawPixelsPlot::rawPixels(int) const
{
    return rawPixels(d->reading);
}

QImage WavelengthAlignmentRawPixelsPlot::image()
{
    QImage picture(d->plot->size(), QImage::Format_ARGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    QwtPlotRenderer renderer;
    renderer.render(d->plot, &painter, QRectF(0, 0, picture.width(), picture.height()));
    return picture;
}

QwtPlot *WavelengthAlignmentRawPixelsPlot::plot() const
{
    return d->plot;
}

QHash<int, Internal::BandZoneItem *> WavelengthAlignmentRawPixelsPlot::zones() const
{
    return d->zones;
}

QHash<int, Internal::BandMarker *> WavelengthAlignmentRawPixelsPlot::markers() const
{
    return d->markers;
}

Internal::RawPixelCurve *WavelengthAlignmentRawPixelsPlot::curve() const
{
    return d->curves.value(0);
}

} // namespace Calibrator
