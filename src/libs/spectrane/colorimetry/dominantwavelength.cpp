#include "dominantwavelength.h"

#include "cie.h"

#include <QVector>

#include <cmath>

namespace Spectrane {

class DominantWavelengthPrivate
{
public:
    double xw = 0.0, yw = 0.0;
    double x = 0.0, y = 0.0;
    QPointF first;
    QPointF second;
    double purity = 0.0;
    double dominantWavelength = 0.0;
    bool complementary = false;
    ColorMatchingFunctionType type = CIE1931_2Degree;
    int error = 0;
};

namespace {

double distance(QPointF a, QPointF b)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

// The 2-degree spectral locus, 360 to 780 nm at 1 nm, built once.
QVector<QPointF> const &locus()
{
    static QVector<QPointF> const points = CIE::CIEPoints(CIExy2Degree);
    return points;
}

} // namespace

DominantWavelength::DominantWavelength(ColorMatchingFunctionType type, double xw, double yw,
                                       double x, double y)
    : d(new DominantWavelengthPrivate)
{
    d->type = type;
    d->xw = xw;
    d->yw = yw;
    d->x = x;
    d->y = y;

    double const dx = x - xw;
    double const dy = y - yw;
    if (dx * dx < 1e-8 && dy * dy < 1e-8) {
        d->error = SampleOnWhitePoint;
        return;
    }

    QVector<QPointF> const &p = locus();
    auto side = [&](QPointF q) { return dx * (q.y() - yw) - dy * (q.x() - xw); };
    // Where the line through the white point and the sample meets the line
    // through a and b. Written with the side values rather than slopes, so a
    // sample straight above or below the white point (or a locus segment of
    // constant x) needs no division by zero.
    auto intersect = [&](QPointF a, QPointF b) {
        double const sa = side(a);
        double const t = sa / (sa - side(b));
        return QPointF(a.x() + t * (b.x() - a.x()), a.y() + t * (b.y() - a.y()));
    };

    int crossings = 0;
    int j = 0;
    double previous = side(p.at(0));
    for (int k = 1; k < p.size(); ++k) {
        double const current = side(p.at(k));
        if (previous * current < 0.0) {
            QPointF const point = intersect(p.at(k - 1), p.at(k));
            if (crossings == 0) {
                d->first = point;
                j = k - 1;
            } else {
                d->second = point;
                if (x > xw) {
                    d->first = point;
                    j = k - 1;
                }
            }
            if (++crossings == 2)
                break;
        }
        previous = current;
    }

    double const segment = distance(p.at(j + 1), p.at(j));
    double fraction = segment > 0.0 ? distance(p.at(j), d->first) / segment : 0.0;
    d->dominantWavelength = 360.0 + j + qMin(fraction, 1.0);

    if (y < yw && crossings < 2) {
        // The line meets the purple line: the wavelength found is the
        // complementary one.
        d->complementary = true;
        d->first = intersect(p.first(), p.last());
    }

    double const reach = distance(d->first, QPointF(xw, yw));
    d->purity = 100.0 * std::sqrt(dx * dx + dy * dy) / reach;
    d->error = d->purity > 100.0 ? PurityAbove100 : NoError;
}

DominantWavelength::~DominantWavelength()
{
    delete d;
}

double DominantWavelength::dominantWavelength() const
{
    return d->dominantWavelength;
}

double DominantWavelength::purity() const
{
    return d->purity;
}

bool DominantWavelength::isComplimentary() const
{
    return d->complementary;
}

int DominantWavelength::error() const
{
    return d->error;
}

QPointF DominantWavelength::first() const
{
    return d->first;
}

QPointF DominantWavelength::second() const
{
    return d->second;
}

} // namespace Spectrane
