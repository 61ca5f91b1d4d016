#include "photometricquantity.h"

#include "photometricunits.h"

#include <QChar>
#include <QCoreApplication>

namespace Spectrane {

namespace {

QString quantityText(char const *text)
{
    return QCoreApplication::translate("Spectrane::PhotometricQuantity", text);
}

} // namespace

PhotometricQuantity PhotometricQuantity::of(RadiometricType type)
{
    PhotometricQuantity quantity;
    switch (type) {
    case RadiometricTypeRadiance:
        quantity.name = quantityText("Luminance");
        quantity.firstUnit = quantityText("cd/m%1 = nits").arg(QChar(0x00B2));
        quantity.secondUnit = quantityText("fL");
        quantity.secondFactor = footLambertsPerCandelaPerSquareMetre;
        break;
    case RadiometricTypeIrradiance:
        quantity.name = quantityText("Illuminance");
        quantity.firstUnit = quantityText("lux");
        quantity.secondUnit = quantityText("fc");
        quantity.secondFactor = footCandlesPerLux;
        break;
    case RadiometricTypeIntensity:
        // One candela is a thousand millicandelas.
        quantity.name = quantityText("Luminous Intensity");
        quantity.firstUnit = quantityText("candelas");
        quantity.secondUnit = quantityText("millicandelas");
        quantity.secondFactor = 1000.0;
        break;
    case RadiometricTypeFlux:
        // A candela is the unit of luminous intensity, not of flux: a flux
        // typed in "candelas" would be taken as lumens under a wrong name.
        quantity.name = quantityText("Luminous Flux");
        quantity.firstUnit = quantityText("lumens");
        break;
    default:
        break;
    }
    return quantity;
}

} // namespace Spectrane
