#pragma once

#include <spectrane/spectra/spectrum.h>

#include <QString>

namespace Spectrane {

// The photometric quantity in which a reference of a radiometric type is
// typed and a measured value shown, with the units offered for it: the
// meter's own unit (factor 1) and, where there is one, a second unit with
// the factor that turns a value in the first unit into the second. The one
// table behind the calibration editors and the inspection; a type outside
// the four photometric quantities has no name and no units.
struct PhotometricQuantity
{
    QString name;
    QString firstUnit;
    // Empty for a quantity with one unit only.
    QString secondUnit;
    double secondFactor = 1.0;

    static PhotometricQuantity of(RadiometricType type);
};

} // namespace Spectrane
