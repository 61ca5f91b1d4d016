/*
 * Walks a meter's accessories once and copies out the names of their match corrections and, when
 * asked, their matrix corrections, so that later lookups need no meter. read() appends one entry
 * to both lists per accessory, which keeps an accessory's number its index in either; the two
 * getters rely on that.
 */
#include "shownlists.h"

#include <colorimeter/icolorimeter.h>
#include <spectrane/corrections/matchcorrection.h>
#include <spectrane/corrections/rmatrix.h>
#include <spectrane/corrections/spectralmatchcorrection.h>

namespace Sondrel {
namespace Internal {

ShownLists ShownLists::read(Colorimeter::IColorimeter const &meter, bool spectral, bool matrices)
{
    ShownLists lists;
    // Read once here: the version line and the checks of the firmware ask
    // for it when the page shows the meter.
    meter.version(0);
    short const accessories = meter.primaryAccessoryCount();
    for (short accessory = 0; accessory < accessories; ++accessory) {
        QStringList names;
        short const count = meter.matchCorrectionCount(accessory);
        for (short i = 0; i < count; ++i) {
            // Stays empty for a correction the meter gives as null, yet is still appended, so that
            // a name's position equals the correction's index.
            QString name;
            if (spectral) {
                if (auto const correction = meter.spectralMatchCorrection(accessory, i))
                    name = correction->name();
            } else if (auto const correction = meter.matchCorrection(accessory, i)) {
                name = correction->name();
            }
            names << name;
        }
        lists.matches << names;
        QList<QSharedPointer<Spectrane::RMatrix>> held;
        short const kept = matrices ? meter.matrixCorrectionCount(accessory) : short(0);
        for (short i = 0; i < kept; ++i)
            held << meter.matrixCorrection(accessory, i);
        lists.matrices << held;
    }
    return lists;
}

QStringList ShownLists::matchCorrections(short accessory) const
{
    // value() gives an empty list for an index out of range, negative ones too.
    return matches.value(accessory);
}

QList<QSharedPointer<Spectrane::RMatrix>> ShownLists::matrixCorrections(short accessory) const
{
    return matrices.value(accessory);
}

} // namespace Internal
} // namespace Sondrel
