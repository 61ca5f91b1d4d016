/*
 * Feeds a Qwt curve with points (index, count) taken from a callback, and lets a caller freeze one
 * answer of it for a run of reads. Between holdPixels() and releasePixels() the reads use the
 * stored vector; outside them sample() asks the source anew, so a loop over the points should hold
 * first.
 */
#include "rawpixelchartdata.h"

namespace Visualization {

RawPixelChartData::RawPixelChartData(PixelSource source)
    : m_source(std::move(source))
{ }

RawPixelChartData::~RawPixelChartData() = default;

QVector<int> RawPixelChartData::pixels() const
{
    if (m_holding)
        return m_heldPixels;
    return m_source ? m_source() : QVector<int>();
}

void RawPixelChartData::holdPixels() const
{
    m_heldPixels = m_source ? m_source() : QVector<int>();
    m_holding = true;
}

void RawPixelChartData::releasePixels() const
{
    m_holding = false;
    m_heldPixels.clear();
}

size_t RawPixelChartData::size() const
{
    return size_t(pixels().size());
}

QPointF RawPixelChartData::sample(size_t i) const
{
    if (m_holding) {
        if (i >= size_t(m_heldPixels.size()))
            return QPointF(0, 0);
        return QPointF(double(i), double(m_heldPixels.at(int(i))));
    }
    QVector<int> const all = pixels();
    if (i >= size_t(all.size()))
        return QPointF(0, 0);
    return QPointF(double(i), double(all.at(int(i))));
}

QRectF RawPixelChartData::boundingRect() const
{
    // A negative width marks bounds not yet computed. A hold begun by the caller is left in place.
    if (d_boundingRect.width() < 0.0) {
        // The bounds go over every point: one answer of the source for all.
        bool const held = m_holding;
        if (!held)
            holdPixels();
        d_boundingRect = qwtBoundingRect(*this);
        if (!held)
            releasePixels();
    }
    return d_boundingRect;
}

} // namespace Visualization
