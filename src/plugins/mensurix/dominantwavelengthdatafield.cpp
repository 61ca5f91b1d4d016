/*
 * Supplies the shared dominant wavelength field with this plug-in's tooltip text and options, and
 * leaves all computation to the base class.
 */
#include "dominantwavelengthdatafield.h"

namespace Measurements {

// In the tooltip, %1 is the text under "Reference:", %2 the x value and %3 the y value. A
// translation has to keep all three markers.
DominantWavelengthDataField::DominantWavelengthDataField(DominantWavelengthType type, int id,
                                                         QString const &name, QString const &header,
                                                         QString const &group, double scale,
                                                         QString const &format, bool showInMenu,
                                                         bool autoShow, bool visible)
    : DominantWavelengthField(
        type,
        { tr("Dominant Wavelength<hr><div align='left'><b>Reference:<b><br/><font "
             "color='#999' size='+1'>%1</font><br/><i>x=</i> <b>%2</b><br/><i>y=</i> "
             "<b>%3</b></div>"),
          true, true },
        id, name, header, group, scale, format, showInMenu, autoShow, visible)
{ }

DominantWavelengthDataField::~DominantWavelengthDataField() = default;

} // namespace Measurements
