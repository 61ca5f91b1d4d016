#pragma once

#include <QMetaType>

namespace Amendis {

// The kind of a row of the plug-in's navigator trees: a category row, or an
// element row (an accessory, and every correction-factor set row, or an
// aperture). Every non-zero value draws as an element row.
enum OpticalElementType : int { NoOpticalElement = 0, AccessoryElement = 1, ApertureElement = 3 };

// The item data roles of the navigator rows.
enum NavigatorRole : int {
    ElementTypeRole = 0x0100, // Qt::UserRole: the OpticalElementType
    CorrectionTypeRole = 0x0101, // the correction or set type
    ElementIndexRole = 0x0102, // position of the element in the configuration's list
    PhotometricTypeRole = 0x0103 // an accessory's photometric type
};

} // namespace Amendis

Q_DECLARE_METATYPE(Amendis::OpticalElementType)
