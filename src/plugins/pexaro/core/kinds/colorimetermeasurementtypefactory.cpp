/*
 * Fills the factory's type list once, at construction, with one instance of each kind it provides.
 * List order matters: it sets the menu order and matches the shortcut digits, from Standard at 0
 * to Gamma at 8.
 */
#include "colorimetermeasurementtypefactory.h"

#include "absorptancemeasurement.h"
#include "contrastmeasurement.h"
#include "gammameasurement.h"
#include "labmeasurement.h"
#include "luvmeasurement.h"
#include "opticaldensitymeasurement.h"
#include "reflectancemeasurement.h"
#include "standardmeasurement.h"
#include "transmittancemeasurement.h"

namespace Pexaro {

ColorimeterMeasurementTypeFactory::ColorimeterMeasurementTypeFactory(QObject *parent)
    : Application::MeasurementTypeFactory(parent)
{
    // The null parent means no QObject parent deletes these types; their lifetime rests on the
    // factory.
    m_types.append(new StandardMeasurementType(nullptr));
    m_types.append(new TransmittanceMeasurementType(nullptr));
    m_types.append(new ReflectanceMeasurementType(nullptr));
    m_types.append(new AbsorptanceMeasurementType(nullptr));
    m_types.append(new OpticalDensityMeasurementType(nullptr));
    m_types.append(new ContrastMeasurementType(nullptr));
    m_types.append(new LabMeasurementType(nullptr));
    m_types.append(new LuvMeasurementType(nullptr));
    m_types.append(new GammaMeasurementType(nullptr));
}

} // namespace Pexaro
