#pragma once

#include <qwt_plot_marker.h>
#include <qwt_text.h>

#include <QSharedPointer>
#include <QVector>

namespace Colorimeter {
class IWavelengthConfiguration;
class WavelengthCorrectionBand;
} // namespace Colorimeter

namespace Calibrator {
namespace Internal {

// The full width at half maximum, in pixels, of the highest line between
// `start` and `end` (inclusive): the distance between the two linearly
// interpolated half-maximum crossings, each sought within `window` pixels
// of the peak. 0 for no data or a negative index or window; -1 when a
// crossing is not inside the window (or the pixel range).
double fullWidthAtHalfMaximum(QVector<int> const &pixels, int start, int end, int window);

// The line through the middle of one wavelength-correction band with its
// label: the band's pixel span, and after each refresh its peak wavelength
// and bandwidth, measured on the reading's pixels.
class BandMarker : public QwtPlotMarker
{
public:
    BandMarker(QString const &title, QwtPlotMarker::LineStyle style);
    ~BandMarker() override;

    void setBand(QSharedPointer<Colorimeter::WavelengthCorrectionBand> band);
    void
    updateFromPixels(QVector<int> pixels,
                     QSharedPointer<Colorimeter::IWavelengthConfiguration> const &configuration);

    QSharedPointer<Colorimeter::WavelengthCorrectionBand> band() const { return m_band; }
    double bandwidth() const { return m_bandwidth; }
    int peak() const { return m_peak; }
    int peakPixel() const { return m_peakPixel; }

    // Where the label is drawn on a canvas of that area: centred over the
    // band at the top, one row lower for every label to its left it would
    // otherwise cover (bands close together), and kept inside the canvas.
    QRectF labelArea(QRectF const &canvasRect) const;

protected:
    void drawLabel(QPainter *painter, QRectF const &canvasRect,
                   QPointF const &position) const override;

private:
    // The label's area in its own row, before it is moved down.
    QRectF labelSpan(QRectF const &canvasRect) const;
    // The size of the label as drawn now. Every label is placed against
    // all the others on each drawing, and the marker hands out a copy of
    // its label whose measured size is lost with it: measuring the text
    // again each time costs more than drawing it.
    QSizeF labelSize() const;

    QSharedPointer<Colorimeter::WavelengthCorrectionBand> m_band;
    double m_bandwidth = 0;
    int m_peak = 0;
    int m_peakPixel = 0;
    // The label last measured, with the size it keeps for its font.
    mutable QwtText m_measuredLabel;
};

} // namespace Internal
} // namespace Calibrator
