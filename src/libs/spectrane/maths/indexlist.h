#pragma once

#include <QVector>

namespace Spectrane {

// Access to a list of computed indices by position: a position outside the
// list reads as 0 rather than past the end.
inline double indexAt(QVector<double> const &indices, int i)
{
    return i >= 0 && i < indices.size() ? indices.at(i) : 0.0;
}

// Writable access; outside the list, `outside` (reset to 0) stands in, so a
// write there changes no index.
inline double &indexAt(QVector<double> &indices, double &outside, int i)
{
    if (i >= 0 && i < indices.size())
        return indices[i];
    outside = 0.0;
    return outside;
}

} // namespace Spectrane
