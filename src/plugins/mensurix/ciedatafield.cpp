/*
 * Fixes the three Form switches for the chromaticity fields and passes the caller's arguments on
 * to ChromaticityField as they are. A change to a switch here therefore reaches each CIEDataField,
 * whatever its type.
 */
#include "ciedatafield.h"

namespace Measurements {

CIEDataField::CIEDataField(CIEFieldType type, int id, QString const &name, QString const &header,
                           QString const &group, double scale, QString const &format,
                           bool showInMenu, bool autoShow, bool visible)
    : ChromaticityField(type,
                        Form { /*followsColorMatchingFunction*/ false,
                               /*tenDegreeNeedsTwoDegree*/ true,
                               /*nonFiniteShowsNothing*/ true },
                        id, name, header, group, scale, format, showInMenu, autoShow, visible)
{ }

CIEDataField::~CIEDataField() = default;

} // namespace Measurements
