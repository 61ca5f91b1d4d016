/*
 * Gives charts a photometric quantity as a bare number. Both methods ask photometricQuantity()
 * with the field's type as the mode, so a reading taken in another mode counts as no data.
 */
#include "photometricquantitychartfield.h"

#include "internal/accessoryquantities.h"
#include "internal/kinddata.h"

namespace Measurements {

PhotometricQuantityChartField::PhotometricQuantityChartField(Spectrane::PhotometricType type,
                                                             int id, QString const &name,
                                                             QString const &header, double scale,
                                                             QString const &format, bool visible)
    : MeasurementChartField(id, name, header, scale, format, visible)
    , m_type(type)
{ }

PhotometricQuantityChartField::~PhotometricQuantityChartField() = default;

bool PhotometricQuantityChartField::hasData(Application::IMeasurementPtr measurement) const
{
    double value = 0.0;
    return Internal::photometricQuantity(measurement, m_type, value);
}

QVariant PhotometricQuantityChartField::data(Application::IMeasurementPtr measurement) const
{
    double value = 0.0;
    if (!Internal::photometricQuantity(measurement, m_type, value))
        return QVariant();
    // The scale is applied before the finite check, so an overflowing product also gives the empty
    // value. With `false` the text callback is never called and is there only to satisfy the
    // template.
    return Internal::numberValue(value * factor(), false, [](double) { return QString(); });
}

} // namespace Measurements
