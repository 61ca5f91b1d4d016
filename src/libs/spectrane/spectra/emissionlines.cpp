/*
 * Holds the helium lines in a table built on first call and picks a lamp's check line, mercury's
 * unless helium.
 */
#include "emissionlines.h"

namespace Spectrane {

QVector<double> const &heliumLines()
{
    static QVector<double> const lines { 388.8649, 447.1477, 501.57, 587.5622,
                                         667.815,  706.519,  777.72 };
    return lines;
}

double referenceLine(EmissionLamp lamp)
{
    return lamp == Helium ? heliumLines().at(primaryHeliumLine) : 546.07;
}

} // namespace Spectrane
