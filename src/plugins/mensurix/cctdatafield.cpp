/*
 * Fixes the three Form switches for the colour temperature fields and hands the other arguments to
 * CCTField unchanged, so a caller can choose type, texts and scale but not the form.
 */
#include "cctdatafield.h"

namespace Measurements {

CCTDataField::CCTDataField(CCTFieldType type, int id, QString const &name, QString const &header,
                           QString const &group, double scale, QString const &format,
                           bool showInMenu, bool autoShow, bool visible)
    : CCTField(type,
               Form { /*followsColorMatchingFunction*/ false, /*tenDegreeNeedsTwoDegree*/ true,
                      /*nonFiniteShowsNothing*/ true },
               id, name, header, group, scale, format, showInMenu, autoShow, visible)
{ }

CCTDataField::~CCTDataField() = default;

} // namespace Measurements
