#pragma once

#include <QMetaType>

namespace Amendis {

// The pages of the archive-based correction workspace. The navigator keeps
// the value in its rows and the workspace keys its pages by it; values above
// 6 name no page. Accessories, apertures and meter emulations are indexed:
// their pages edit one element of several.
enum CorrectionType : int {
    UndefinedCorrection = 0,
    SystemCorrection = 1,
    ChromaticityCorrection = 2,
    AccessoryCorrection = 3,
    ApertureCorrection = 4,
    WavelengthCorrection = 5,
    MeterEmulationCorrection = 6
};

// Whether pages of the type edit one element out of several.
inline bool isIndexedCorrection(int type)
{
    return type >= 0 && type < 7 && (0x58 >> type & 1) != 0;
}

} // namespace Amendis

Q_DECLARE_METATYPE(Amendis::CorrectionType)
