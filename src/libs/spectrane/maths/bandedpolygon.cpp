/*
 * Answers odd-even point-in-polygon questions by counting the edges at or to the left of the
 * point. The constructor turns every edge to run from smaller to larger y and lists it under each
 * horizontal band it touches; contains() then tests one band's list. A polygon that yields no
 * usable edges leaves the lists empty, and contains() answers false.
 */
#include "bandedpolygon.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>

namespace Spectrane {

BandedPolygon::BandedPolygon(QVector<QPointF> const &polygon, int bands)
{
    int const n = polygon.size();
    if (n < 2 || bands < 1)
        return;
    // As QPolygonF does: the polygon is closed from its last point to its
    // first, and a horizontal edge never counts.
    for (int i = 0; i < n; ++i) {
        QPointF a = polygon.at(i);
        QPointF b = polygon.at((i + 1) % n);
        if (i + 1 == n && a == b)
            continue;
        if (qFuzzyCompare(a.y(), b.y()))
            continue;
        int direction = 1;
        if (b.y() < a.y()) {
            std::swap(a, b);
            direction = -1;
        }
        m_edges.append({ a.x(), a.y(), b.x(), b.y(), direction });
    }
    if (m_edges.isEmpty())
        return;
    m_top = m_edges.first().y1;
    m_bottom = m_edges.first().y2;
    for (Edge const &e : qAsConst(m_edges)) {
        m_top = std::min(m_top, e.y1);
        m_bottom = std::max(m_bottom, e.y2);
    }
    m_bands = bands;
    m_bandHeight = (m_bottom - m_top) / bands;
    // Written as a negation so that a NaN height also stops here.
    if (!(m_bandHeight > 0.0))
        return;
    auto bandOf = [this](double y) {
        // The largest y lands one past the end and is clamped: with 64 bands over 0 to 64, y = 64
        // gives 64, then 63.
        int const b = int((y - m_top) / m_bandHeight);
        return std::min(std::max(b, 0), m_bands - 1);
    };
    QVector<QVector<int>> members(bands);
    for (int i = 0; i < m_edges.size(); ++i) {
        int const first = bandOf(m_edges.at(i).y1);
        int const last = bandOf(m_edges.at(i).y2);
        for (int b = first; b <= last; ++b)
            members[b].append(i);
    }
    // One entry more than there are bands, so the last band has an end too: bands of 2, 0 and 3
    // edges give 0, 2, 2, 5.
    m_starts.reserve(bands + 1);
    for (QVector<int> const &band : qAsConst(members)) {
        m_starts.append(m_members.size());
        m_members.append(band);
    }
    m_starts.append(m_members.size());
}

bool BandedPolygon::contains(QPointF const &point) const
{
    double const y = point.y();
    if (m_members.isEmpty() || !(y >= m_top && y < m_bottom))
        return false;
    // Must stay the same formula as bandOf() above, or an edge could be missing from the band
    // searched.
    int const band = std::min(int((y - m_top) / m_bandHeight), m_bands - 1);
    int winding = 0;
    for (int k = m_starts.at(band); k < m_starts.at(band + 1); ++k) {
        Edge const &e = m_edges.at(m_members.at(k));
        // The half-open range counts a corner shared by two edges once when the outline passes
        // through it.
        if (y >= e.y1 && y < e.y2) {
            double const x = e.x1 + ((e.x2 - e.x1) / (e.y2 - e.y1)) * (y - e.y1);
            if (x <= point.x())
                winding += e.direction;
        }
    }
    // The remainder can be -1, so it is compared with 0, not 1.
    return winding % 2 != 0;
}

} // namespace Spectrane
