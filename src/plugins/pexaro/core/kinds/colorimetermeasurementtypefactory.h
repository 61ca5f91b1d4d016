#pragma once

#include <corvane/measurementtypes/measurementtypefactory.h>

namespace Pexaro {

// The nine measurement kinds of the main program, in the order the menus
// offer them: Standard, Transmittance, Reflectance, Absorptance, Optical
// Density, Contrast, L*a*b*, L*u*v*, Gamma (shortcuts Ctrl+M, 0 to 8). The
// factory owns the types; a type must not outlive it.
class ColorimeterMeasurementTypeFactory : public Application::MeasurementTypeFactory
{
    Q_OBJECT

public:
    explicit ColorimeterMeasurementTypeFactory(QObject *parent = nullptr);
};

} // namespace Pexaro
