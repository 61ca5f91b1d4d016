/*
 * Registers the measurement type factory, two metatypes and the sensor and reference editors when
 * the plug-in is initialized. It reports success even when the application has no measurement
 * manager, in which case only the factory is left out.
 */
#include "calibratorplugin.h"

#include "calibrationmeasurementtypefactory.h"

#include <mendora/editors/referenceeditorregistration.h>
#include <mendora/editors/sensoreditorregistration.h>

#include <corvane/measurementtypes/measurementmanager.h>
#include <corvane/shell/iapplication.h>
#include <meter/icalibrationprocess.h>
#include <meter/ireading.h>

namespace Calibrator {

CalibratorPlugin::CalibratorPlugin() = default;

CalibratorPlugin::~CalibratorPlugin() = default;

bool CalibratorPlugin::initialize(Application::IApplication &application, QStringList const &,
                                  QString *)
{
    // The plug-in is passed as the factory's parent, which ties the factory's lifetime to it.
    if (Application::MeasurementManager *measurements = application.measurementManager())
        measurements->registerMeasurementTypeFactory(new CalibrationMeasurementTypeFactory(this));
    // Registration is idempotent: a second plug-in object registers nothing new.
    qRegisterMetaType<Meter::CalibrationStepPtr>("Meter::CalibrationStepPtr");
    qRegisterMetaType<Meter::IReadingPtr>("Meter::IReadingPtr");
    registerSensorCalibrationEditors();
    registerReferenceCalibrationEditors();
    return true;
}

} // namespace Calibrator
