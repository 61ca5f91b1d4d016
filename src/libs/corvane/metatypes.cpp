/*
 * Fills two separate tables from a single function. Qt's metatype table lets the listed types
 * travel in variants and queued signals; the table of SerializableObjectFactory covers classes
 * whose objects are saved and restored. The first is looked up by the exact text given here, so a
 * spelling that differs from the one in a signal's signature counts as another name.
 */
#include "metatypes.h"

#include <corvane/libraries/colorfilter.h>
#include <corvane/libraries/colorprofilemanager.h>
#include <corvane/libraries/lightsourcemanager.h>
#include <corvane/libraries/reference.h>
#include <corvane/libraries/referencemanager.h>
#include <corvane/logging/daqdatalogger.h>
#include <corvane/logging/filedatalogger.h>
#include <corvane/logging/loggingmanager.h>
#include <corvane/logging/tcpdatalogger.h>
#include <corvane/measurementtypes/measurementtype.h>
#include <corvane/model/imeasurement.h>
#include <corvane/model/measurement.h>
#include <corvane/model/measurementcolormap.h>
#include <corvane/model/measurementdatafield.h>
#include <corvane/serialization/serializableobjectfactory.h>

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
    // One list type under two names: Qt finds the arguments of string-based queued signals by the
    // text of the signature, which may be written with or without the namespace.
    qRegisterMetaType<IMeasurementList>("IMeasurementList");
    qRegisterMetaType<IMeasurementList>("Application::IMeasurementList");
    qRegisterMetaType<MeasurementPtr>("Application::MeasurementPtr");
    qRegisterMetaType<MeasurementList>("Application::MeasurementList");
    qRegisterMetaType<Meter::IReadingPtr>("Meter::IReadingPtr");
    qRegisterMetaType<Colorimeter::LampData>("Colorimeter::LampData");
    // The stream operators are registered in addition to the type. Without them a variant holding
    // lamp data could be carried in memory but not written to a data stream.
    qRegisterMetaTypeStreamOperators<Colorimeter::LampData>("Colorimeter::LampData");
    qRegisterMetaType<Colorimeter::LampDataPtr>("Colorimeter::LampDataPtr");
    qRegisterMetaType<MeasurementDataFieldPtr>("Application::MeasurementDataFieldPtr");
    qRegisterMetaType<MeasurementColorMap *>("Application::MeasurementColorMap*");
    // The star is part of the name, since the pointer is what the signals carry.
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

    // A class has to be listed here before a state containing it is restored, because a state
    // naming an unregistered class is refused.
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
