#pragma once

#include <QPointF>
#include <QVector>

namespace Spectrane {

// A fixed polygon asked many times whether it holds a point, with the
// answer QPolygonF::containsPoint(point, Qt::OddEvenFill) gives (its points
// as a vector, so that colour science needs no more of Qt than its core;
// a QPolygonF is one). The edges
// are sorted once into horizontal bands, so that a question looks only at
// the few edges that cross the point's band instead of at all of them (the
// spectral locus has hundreds).
class BandedPolygon
{
public:
    explicit BandedPolygon(QVector<QPointF> const &polygon, int bands = 64);

    bool contains(QPointF const &point) const;

private:
    struct Edge
    {
        double x1, y1, x2, y2;
        int direction;
    };

    QVector<Edge> m_edges;
    // Edges by band: the indices of band b are m_members[m_starts[b]] up to
    // m_members[m_starts[b + 1]].
    QVector<int> m_starts;
    QVector<int> m_members;
    double m_top = 0.0;
    double m_bottom = 0.0;
    double m_bandHeight = 0.0;
    int m_bands = 0;
};

} // namespace Spectrane
