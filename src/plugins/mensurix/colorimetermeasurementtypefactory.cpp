/*
 * Fills the factory's type list with one instance of each kind as the factory is constructed.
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

namespace Measurements {

ColorimeterMeasurementTypeFactory::ColorimeterMeasurementTypeFactory(QObject *parent)
    : Application::MeasurementTypeFactory(parent)
{
    // Insertion order is list order, so a new type's place in this chain decides its position. The
    // types are created without a parent argument; their lifetime rests on the factory's ownership
    // of the list.
    m_types << new StandardMeasurementType << new TransmittanceMeasurementType
            << new ReflectanceMeasurementType << new AbsorptanceMeasurementType
            << new OpticalDensityMeasurementType << new ContrastMeasurementType
            << new LabMeasurementType << new LuvMeasurementType << new GammaMeasurementType;
}

ColorimeterMeasurementTypeFactory::~ColorimeterMeasurementTypeFactory() = default;

} // namespace Measurements
