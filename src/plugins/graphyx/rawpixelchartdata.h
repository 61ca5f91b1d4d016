#pragma once

#include <qwt_series_data.h>

#include <QVector>

#include <functional>

namespace Visualization {

// The counts of one reading over the pixel index (x from 0), asked of their
// source on every call: the source answers with the pixel data type of the
// moment, so a chart that changes type draws the new counts without a new
// data object.
class RawPixelChartData : public QwtSeriesData<QPointF>
{
public:
    using PixelSource = std::function<QVector<int>()>;

    explicit RawPixelChartData(PixelSource source);
    ~RawPixelChartData() override;

    size_t size() const override;
    QPointF sample(size_t i) const override;
    QRectF boundingRect() const override;

    QVector<int> pixels() const;

    // While one curve is drawn every point comes from one answer of the
    // source, taken when the drawing starts: asking it again for each of
    // thousands of points would cost more than the drawing itself.
    void holdPixels() const;
    void releasePixels() const;

private:
    PixelSource m_source;
    mutable QVector<int> m_heldPixels;
    mutable bool m_holding = false;
};

} // namespace Visualization
