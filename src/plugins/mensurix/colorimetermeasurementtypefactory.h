#pragma once

#include <corvane/measurementtypes/measurementtypefactory.h>

namespace Measurements {

// The nine common kinds in one factory, the standard type first and the
// gamma type last; the diffused-transmittance, colour gamut and colour
// volume types are left out. The factory owns and deletes them.
class ColorimeterMeasurementTypeFactory : public Application::MeasurementTypeFactory
{
    Q_OBJECT

public:
    explicit ColorimeterMeasurementTypeFactory(QObject *parent = nullptr);
    ~ColorimeterMeasurementTypeFactory() override;
};

} // namespace Measurements
