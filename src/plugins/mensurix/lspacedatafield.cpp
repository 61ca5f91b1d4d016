/*
 * Turns the quantity found by quantityOf() into a field value, a plain double or text.
 */
#include "lspacedatafield.h"

#include "internal/kinddata.h"

#include <corvane/model/fieldvalues.h>

namespace Measurements {

LSpaceDataField::~LSpaceDataField() = default;

QVariant LSpaceDataField::data(Application::IMeasurementPtr measurement, bool formatted) const
{
    double quantity = 0.0;
    if (!quantityOf(measurement, quantity))
        return QVariant();
    bool const decimal = formatStyle() == Application::DecimalNotationFormat;
    int const places = decimals();
    // Notation and decimals are captured by value; the lambda runs only for a finite value when
    // text is wanted.
    return Internal::numberValue(quantity, formatted, [decimal, places](double value) {
        return decimal ? Application::fixedText(value, places)
                       : Application::scientificText(value, 3);
    });
}

} // namespace Measurements
