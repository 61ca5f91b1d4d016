#include "metatypes.h"

#include "imeasurement.h"
#include "measurement.h"
#include "measurementcolormap.h"
#include "measurementdatafield.h"
#include "measurementtype.h"

#include <colorimeter/lampdata.h>
#include <daq/daqunits.h>
#include <meter/ireading.h>

#include <QMetaType>

namespace Application {

void registerMetaTypes()
{
    qRegisterMetaType<IMeasurementPtr>("Application::IMeasurementPtr");
    qRegisterMetaType<IMeasurementList>("IMeasurementList");
    qRegisterMetaType<IMeasurementList>("Application::IMeasurementList");
    qRegisterMetaType<MeasurementPtr>("Application::MeasurementPtr");
    qRegisterMetaType<MeasurementList>("Application::MeasurementList");
    qRegisterMetaType<Meter::IReadingPtr>("Meter::IReadingPtr");
    qRegisterMetaType<Colorimeter::LampData>("Colorimeter::LampData");
    qRegisterMetaTypeStreamOperators<Colorimeter::LampData>("Colorimeter::LampData");
    qRegisterMetaType<Colorimeter::LampDataPtr>("Colorimeter::LampDataPtr");
    qRegisterMetaType<MeasurementDataFieldPtr>("Application::MeasurementDataFieldPtr");
    qRegisterMetaType<MeasurementColorMap *>("Application::MeasurementColorMap*");
    qRegisterMetaType<MeasurementType *>("Application::MeasurementType*");
    qRegisterMetaType<Daq::DaqUnits>("Daq::DaqUnits");
    qRegisterMetaTypeStreamOperators<Daq::DaqUnits>("Daq::DaqUnits");
}

} // namespace Application
