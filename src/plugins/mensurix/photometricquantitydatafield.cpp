/*
 * Gives tables a photometric quantity as a number or as text. The type fixed at construction is
 * the accessory mode a reading must have; photometricQuantity() does the matching for both
 * hasData() and data(), so they accept the same readings.
 */
#include "photometricquantitydatafield.h"

#include "internal/accessoryquantities.h"
#include "internal/kinddata.h"

#include <corvane/model/fieldvalues.h>

namespace Measurements {

PhotometricQuantityDataField::PhotometricQuantityDataField(Spectrane::PhotometricType type, int id,
                                                           QString const &name,
                                                           QString const &header,
                                                           QString const &group, double scale,
                                                           QString const &format, bool showInMenu,
                                                           bool autoShow, bool visible)
    : MeasurementDataField(id, name, header, group, scale, format, showInMenu, autoShow, visible)
    , m_type(type)
{ }

PhotometricQuantityDataField::~PhotometricQuantityDataField() = default;

bool PhotometricQuantityDataField::supportsUserFormatting() const
{
    return true;
}

bool PhotometricQuantityDataField::hasData(Application::IMeasurementPtr measurement) const
{
    double value = 0.0;
    // Only the lookup is tested, not the scaled number, so data() can still be empty when the
    // product is not finite.
    return Internal::photometricQuantity(measurement, m_type, value);
}

QVariant PhotometricQuantityDataField::data(Application::IMeasurementPtr measurement,
                                            bool formatted) const
{
    double value = 0.0;
    if (!Internal::photometricQuantity(measurement, m_type, value))
        return QVariant();
    bool const decimal = formatStyle() == Application::DecimalNotationFormat;
    // The lambda receives the value already scaled. Decimal notation asks for 5 significant
    // digits, other styles for exponent text with 3 decimals.
    return Internal::numberValue(value * factor(), formatted, [decimal](double v) {
        return decimal ? Application::significantText(v, 5) : Application::scientificText(v, 3);
    });
}

} // namespace Measurements
