/*
 * Makes the framework's types known at run time, by name, to Qt's meta-type system and to the
 * object factory. The work sits in initialize(), which goes through the colour, meter, data
 * acquisition and activity types and leaves the data model's own value types to
 * registerMetaTypes() at the end. It has to run before the first queued signal or stored object
 * that relies on one of these names.
 */
#include "corvane.h"

#include "metatypes.h"
#include <corvane/activities/activity.h>
#include <corvane/activities/activitystatus.h>
#include <corvane/devices/daqmanager.h>
#include <corvane/devices/meterinfo.h>
#include <corvane/devices/metermanager.h>
#include <corvane/model/imeasurement.h>
#include <corvane/model/measurement.h>
#include <corvane/model/measurementproject.h>
#include <corvane/serialization/serializableobjectfactory.h>

#include <colorimeter/lampdata.h>
#include <colorimeter/readings.h>
#include <daq/daqunits.h>
#include <meter/ichannel.h>
#include <meter/imeter.h>
#include <meter/ireading.h>
#include <meter/meterstatus.h>
#include <spectrane/colorimetry/colormatchingfunction.h>
#include <spectrane/colorimetry/illuminant.h>
#include <spectrane/colorimetry/tristimulus.h>
#include <spectrane/colourspaces/colorprofile.h>
#include <spectrane/spectra/spectrum.h>

#include <QMetaType>

namespace Application {

// Construction registers nothing; that waits for initialize().
Corvane::Corvane() = default;

Corvane::~Corvane() = default;

bool Corvane::initialize(QStringList const &, QString *)
{
    // The string has to match the spelling used in signal and slot signatures, because connections
    // made by name look the type up by that text.
    qRegisterMetaType<Spectrane::Tristimulus>("Spectrane::Tristimulus");
    // The second call adds the stream operators, with which a QVariant holding the type can be
    // written to a data stream and read back. Types without this call can travel in signals but
    // cannot be streamed that way.
    qRegisterMetaTypeStreamOperators<Spectrane::Tristimulus>("Spectrane::Tristimulus");
    qRegisterMetaType<Spectrane::Illuminant>("Spectrane::Illuminant");
    qRegisterMetaTypeStreamOperators<Spectrane::Illuminant>("Spectrane::Illuminant");
    qRegisterMetaType<Spectrane::ColorProfile>("Spectrane::ColorProfile");
    qRegisterMetaTypeStreamOperators<Spectrane::ColorProfile>("Spectrane::ColorProfile");
    qRegisterMetaType<Spectrane::Spectrum>("Spectrane::Spectrum");
    qRegisterMetaTypeStreamOperators<Spectrane::Spectrum>("Spectrane::Spectrum");
    qRegisterMetaType<Spectrane::ColorMatchingFunction>("Spectrane::ColorMatchingFunction");
    qRegisterMetaTypeStreamOperators<Spectrane::ColorMatchingFunction>(
        "Spectrane::ColorMatchingFunction");
    qRegisterMetaType<Spectrane::ColorMatchingFunctionPtr>("Spectrane::ColorMatchingFunctionPtr");
    // WorkspaceCaptureActivity sends this type through a queued connection made by name, which Qt
    // refuses if the argument type is not registered.
    qRegisterMetaType<Meter::IReadingPtr>("Meter::IReadingPtr");
    qRegisterMetaType<Meter::MeterStatus>("Meter::MeterStatus");
    qRegisterMetaType<Meter::IChannel::ChannelPtr>("Meter::IChannel::ChannelPtr");
    qRegisterMetaType<Meter::MeterList>("Meter::MeterList");
    qRegisterMetaType<Colorimeter::LampData>("Colorimeter::LampData");
    qRegisterMetaTypeStreamOperators<Colorimeter::LampData>("Colorimeter::LampData");

    // Object classes go to the factory rather than the meta-type system, and are registered there
    // by class name.
    SerializableObjectFactory::registerClass<Colorimeter::SpectralReading>();
    SerializableObjectFactory::registerClass<Colorimeter::TemporalReading>();
    SerializableObjectFactory::registerClass<Colorimeter::TristimulusReading>();

    qRegisterMetaType<Daq::DaqUnits>("Daq::DaqUnits");
    qRegisterMetaTypeStreamOperators<Daq::DaqUnits>("Daq::DaqUnits");

    // The data loggers join here once the data model has them.

    qRegisterMetaType<IMeasurementPtr>("Application::IMeasurementPtr");
    qRegisterMetaType<MeasurementList>("Application::MeasurementList");
    qRegisterMetaType<IMeasurementList>("Application::IMeasurementList");
    // The same type under a second name: code inside the namespace may write the short form in a
    // signature, and a lookup by text would not match it to the qualified one. The activity state
    // below has two names for the same reason.
    qRegisterMetaType<IMeasurementList>("IMeasurementList");
    qRegisterMetaType<Activity::ActivityState>("Application::Activity::ActivityState");
    qRegisterMetaType<Activity::ActivityState>("Activity::ActivityState");
    qRegisterMetaType<ActivityStatus>("Application::ActivityStatus");
    qRegisterMetaType<MeterInfo>("Application::MeterInfo");

    SerializableObjectFactory::registerClass<MeasurementProject>();
    // The reference, light-source, colour-profile and logging libraries join
    // here once the data model has them.
    SerializableObjectFactory::registerClass<MeterManager>();
    SerializableObjectFactory::registerClass<DaqManager>();

    // The data model's own value types (fields, colour maps, types).
    registerMetaTypes();
    return true;
}

} // namespace Application
