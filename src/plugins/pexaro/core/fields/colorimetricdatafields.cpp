/*
 * Adapts three shared colour fields to this workspace. The dominant wavelength and RGB fields only
 * pass fixed options to their base constructors and leave the values to the base. The L-space
 * field replaces data(): it asks quantityOf() for the number, then returns it raw or as text in
 * the chosen style.
 */
#include "colorimetricdatafields.h"

#include "fieldformat.h"

namespace Pexaro {

using Application::IMeasurementPtr;

// ---- DominantWavelengthDataField

DominantWavelengthDataField::DominantWavelengthDataField(DominantWavelengthType type, int id,
                                                         QString const &name, QString const &title,
                                                         QString const &group, double scale,
                                                         QString const &format, bool showInMenu,
                                                         bool autoShow, bool visible)
    : DominantWavelengthField(
        type,
        { tr("Dominant Wavelength<hr><div align='left'><b>Reference:</b><br/><font "
             "color='#999' size='+1'>%1</font><br/><i>x=</i> <b>%2</b><br/><i>y=</i> "
             "<b>%3</b></div>"),
          false, false },
        id, name, title, group, scale, format, showInMenu, autoShow, visible)
{ }

// ---- LSpaceDataField

QVariant LSpaceDataField::data(IMeasurementPtr measurement, bool formatted) const
{
    double value = 0.0;
    // The result tells whether value was filled. On false the 0.0 is only a placeholder, and an
    // invalid QVariant keeps it from passing for a measured zero.
    if (!quantityOf(measurement, value))
        return QVariant();
    if (!formatted)
        return value;
    if (formatStyle() == Application::DecimalNotationFormat)
        return Internal::fixed(value, decimals());
    // Example: 12.3456 reads 1.235e+01.
    return Internal::scientific(value, 3);
}

// ---- RGBDataField

RGBDataField::RGBDataField(RGBDataType type, int id, QString const &name, QString const &title,
                           QString const &group, double scale, QString const &format,
                           bool showInMenu, bool autoShow, bool visible)
    : RGBField(type, false, id, name, title, group, scale, format, showInMenu, autoShow, visible)
{ }

} // namespace Pexaro
