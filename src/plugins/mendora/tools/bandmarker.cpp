/*
 * Places and labels the line that marks a wavelength-correction band on a plot. setBand stores the
 * band, moves the line to its middle and shows the pixel span; updateFromPixels then measures the
 * band on a reading and replaces the label with the wavelength, span and bandwidth. When Qwt
 * paints a marker, drawLabel asks labelArea for a position, which lays out the labels of all
 * visible band markers on the plot so that they do not cover one another. The markers share no
 * layout state: each one repeats the same calculation and picks out its own place.
 */
#include "bandmarker.h"

#include <colorimeter/wavelengthcorrectionband.h>
#include <spectrane/spectra/spectrallines.h>

#include <qwt_plot.h>
#include <qwt_text.h>

#include <QPainter>

#include <algorithm>

namespace Calibrator {
namespace Internal {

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
    // A pen of width 0 is cosmetic in Qt: it stays one pixel wide under any scaling of the
    // painter.
    label.setBorderPen(alignmentOutlinePen(0, Qt::SolidLine));
    return label;
}

} // namespace

// Just the upper bound is handled here: with 128 pixels, an end of 128 gives -1. Negative indices,
// a negative window and empty data go on to the shared function.
double fullWidthAtHalfMaximum(QVector<int> const &pixels, int start, int end, int window)
{
    // A band reaching past the pixels is no line here; the shared width
    // would cut the window to the data instead.
    if (start >= 0 && end >= 0 && window >= 0 && !pixels.isEmpty()
        && (start >= pixels.size() || end >= pixels.size()))
        return -1;
    return Spectrane::fullWidthHalfMaximum(pixels, start, end, window);
}

BandMarker::BandMarker(QString const &title, QwtPlotMarker::LineStyle style)
{
    setTitle(title);
    setZ(11);
    setLineStyle(style);
    setLabelAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setLinePen(alignmentOutlinePen(0.5, Qt::DashLine));
    // Without a band there is no position to mark, so the marker stays hidden until setBand gets
    // one.
    hide();
}

BandMarker::~BandMarker() = default;

QRectF BandMarker::labelSpan(QRectF const &canvasRect) const
{
    QwtPlot const *owner = plot();
    if (!owner)
        return QRectF();
    // This call must come before the test below, because labelSize is what brings m_measuredLabel
    // up to date with the current label.
    QSizeF const size = labelSize();
    if (m_measuredLabel.isEmpty())
        return QRectF();
    double const x = owner->canvasMap(xAxis()).transform(xValue());
    QRectF area(QPointF(x - size.width() / 2, canvasRect.top() + spacing()), size);
    // Bands at the ends of the sensor keep their label inside the canvas.
    if (area.right() > canvasRect.right())
        area.moveRight(canvasRect.right());
    // The left edge is corrected last and so wins: a label 120 wide on a canvas from 0 to 100 is
    // first moved to -20 and then to 0, which keeps the start of its text visible.
    if (area.left() < canvasRect.left())
        area.moveLeft(canvasRect.left());
    return area;
}

QSizeF BandMarker::labelSize() const
{
    QwtText const shown = label();
    if (shown != m_measuredLabel)
        m_measuredLabel = shown;
    return m_measuredLabel.textSize();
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
    // Labels with equal left edges keep the order of the plot's item list, so all markers arrive
    // at the same rows, whichever is being drawn.
    std::stable_sort(spans.begin(), spans.end(),
                     [](auto const &a, auto const &b) { return a.first.left() < b.first.left(); });
    double const gap = 4;
    QVector<double> rowEnds;
    double rowHeight = 0;
    for (auto const &span : qAsConst(spans))
        rowHeight = qMax(rowHeight, span.first.height() + gap);
    for (auto const &span : qAsConst(spans)) {
        int row = 0;
        // With spans 0-50, 30-80 and 60-110, the second goes to row 1 because 50 + 4 is past 30,
        // and the third returns to row 0 because 54 is not past 60.
        while (row < rowEnds.size() && rowEnds.at(row) + gap > span.first.left())
            ++row;
        if (row == rowEnds.size())
            rowEnds.append(span.first.right());
        else
            rowEnds[row] = span.first.right();
        if (span.second == this)
            return own.translated(0, row * rowHeight);
    }
    // Reached when this marker is not among the collected spans, for example while it is hidden;
    // it then keeps its place in the top row.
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
    // The middle may fall between two pixels: a band from 100 to 111 puts the line at 105.5.
    setValue(lower + (upper - lower) * 0.5, 0);
    QFont font;
    // pointSize() is -1 for a font sized in pixels, and setPointSize needs a value above zero,
    // hence the lower limit of 1.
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
    // Both ends are held to the last pixel, so with 100 pixels a band from 90 to 110 is measured
    // from 90 to 99. Empty data makes both ends negative, which leads to "NA" and a peak of 0
    // below.
    int const start = n > lower ? lower : n - 1;
    int const end = n > upper ? upper : n - 1;
    int const window = configuration ? configuration->pixelRange() : 1;
    double const dispersion = configuration ? configuration->dispersion() : 1.0;

    double const width = fullWidthAtHalfMaximum(pixels, start, end, window);
    // The raw product is kept, so after a failed measurement bandwidth() returns the -1 scaled by
    // the dispersion, while the label says "NA".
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
            // The strict comparison keeps the first of equal maxima: counts 5, 9, 9 from pixel 40
            // give pixel 41. If no count is above zero, the peak is 0 at the start pixel.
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
} // namespace Calibrator
