#pragma once

#include <QList>
#include <QSharedPointer>
#include <QStringList>
#include <QVector>

namespace Colorimeter {
class IColorimeter;
}

namespace Spectrane {
class RMatrix;
}

namespace Sondrel {
namespace Internal {

// What a setup page's lists show of its meter, read off the window's
// thread before the page shows the meter: for each primary accessory the
// names of its match corrections (spectral ones or not) and its matrix
// corrections. The page shows these, never asking the meter itself: a
// slot the meter did not hand out when it was read is not in the list, and
// is not asked for again on the window's thread.
struct ShownLists
{
    // Reads them; with `matrices` false no matrix is read.
    static ShownLists read(Colorimeter::IColorimeter const &meter, bool spectral, bool matrices);

    // The names of the accessory's match corrections (an empty name for a
    // correction without one); none for an accessory not read.
    QStringList matchCorrections(short accessory) const;
    // The accessory's matrix corrections, null where the meter holds none.
    QList<QSharedPointer<Spectrane::RMatrix>> matrixCorrections(short accessory) const;

    QVector<QStringList> matches;
    QVector<QList<QSharedPointer<Spectrane::RMatrix>>> matrices;
};

} // namespace Internal
} // namespace Sondrel
