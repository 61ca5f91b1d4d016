#include "metatypes.h"

#include "colorfilter.h"
#include "colorprofilemanager.h"
#include "daqdatalogger.h"
#include "filedatalogger.h"
#include "imeasurement.h"
#include "lightsourcemanager.h"
#include "loggingmanager.h"
#include "measurement.h"
#include "measurementcolormap.h"
#include "measurementdatafield.h"
#include "measurementtype.h"
#include "reference.h"
#include "referencemanager.h"
#include "serializableobjectfactory.h"
#include "tcpdatalogger.h"

#include <colorimeter/lampdata.h>
#include <daq/daqunits.h>
#include <meter/ireading.h>
#include <spectrane/corrections/matchcorrection.h>
#include <spectrane/corrections/rmatrix.h>
#include <spectrane/corrections/spectralmatchcorrection.h>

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
    qRegisterMetaType<ReferencePtr>("Application::ReferencePtr");
    qRegisterMetaType<Spectrane::ColorProfilePtr>("Spectrane::ColorProfilePtr");
    qRegisterMetaType<ColorFilterPtr>("Application::ColorFilterPtr");
    qRegisterMetaType<ColorFilterList>("Application::ColorFilterList");
    qRegisterMetaType<Spectrane::RMatrixPtr>("Spectrane::RMatrixPtr");
    qRegisterMetaType<Spectrane::MatchCorrectionPtr>("Spectrane::MatchCorrectionPtr");
    qRegisterMetaType<Spectrane::SpectralMatchCorrectionPtr>(
        "Spectrane::SpectralMatchCorrectionPtr");

    SerializableObjectFactory::registerClass<FileDataLogger>();
    SerializableObjectFactory::registerClass<TcpDataLogger>();
    SerializableObjectFactory::registerClass<DaqDataLogger>();
    SerializableObjectFactory::registerClass<Reference>();
    SerializableObjectFactory::registerClass<ReferenceManager>();
    SerializableObjectFactory::registerClass<LightSourceManager>();
    SerializableObjectFactory::registerClass<ColorProfileManager>();
    SerializableObjectFactory::registerClass<LoggingManager>();
}

} // namespace Application
