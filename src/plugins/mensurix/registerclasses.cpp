/*
 * Enters the plug-in's measurement classes, each together with its measurement-type class, in the
 * factory that recreates saved objects. registerClasses() is the one entry point and goes through
 * registerKind() for each pair; it has to run before anything that holds these classes is
 * restored.
 */
#include "registerclasses.h"

#include "absorptancemeasurement.h"
#include "colorgamutmeasurement.h"
#include "colorvolumemeasurement.h"
#include "contrastmeasurement.h"
#include "diffusedtransmittancemeasurement.h"
#include "gammameasurement.h"
#include "labmeasurement.h"
#include "luvmeasurement.h"
#include "opticaldensitymeasurement.h"
#include "reflectancemeasurement.h"
#include "standardmeasurement.h"
#include "transmittancemeasurement.h"

#include <corvane/serialization/serializableobjectfactory.h>

namespace Measurements {

namespace {

// Registers both halves of a kind in one call, so neither can be forgotten. The arguments must be
// written out, as there are no function parameters to deduce them from.
template<typename Measurement, typename Type> void registerKind()
{
    Application::SerializableObjectFactory::registerClass<Measurement>();
    Application::SerializableObjectFactory::registerClass<Type>();
}

} // namespace

void registerClasses()
{
    // A new kind needs its own line here as well as its header above.
    registerKind<StandardMeasurement, StandardMeasurementType>();
    registerKind<TransmittanceMeasurement, TransmittanceMeasurementType>();
    registerKind<DiffusedTransmittanceMeasurement, DiffusedTransmittanceMeasurementType>();
    registerKind<ReflectanceMeasurement, ReflectanceMeasurementType>();
    registerKind<AbsorptanceMeasurement, AbsorptanceMeasurementType>();
    registerKind<OpticalDensityMeasurement, OpticalDensityMeasurementType>();
    registerKind<ContrastMeasurement, ContrastMeasurementType>();
    registerKind<LabMeasurement, LabMeasurementType>();
    registerKind<LuvMeasurement, LuvMeasurementType>();
    registerKind<GammaMeasurement, GammaMeasurementType>();
    registerKind<ColorGamutMeasurement, ColorGamutMeasurementType>();
    registerKind<ColorVolumeMeasurement, ColorVolumeMeasurementType>();
}

} // namespace Measurements
