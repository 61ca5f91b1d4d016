/*
 * Connects the workspace plug-in to the framework in two steps. initialize() hands the framework
 * the factories and class registrations it needs to build data fields, measurements and restored
 * archives, and it fills the hooks in viewDialogs() through which the views open editors. launch()
 * comes second and loads the device factories. Apart from the factories, which get the plug-in as
 * their parent, what is set up here goes into registries outside the object, so the class has no
 * fields of its own.
 */
#include "pexaroplugin.h"

#include "core/fields/colorimeterreadingfieldfactory.h"
#include "core/kinds/absorptancemeasurement.h"
#include "core/kinds/colorimetermeasurementtypefactory.h"
#include "core/kinds/contrastmeasurement.h"
#include "core/kinds/gammameasurement.h"
#include "core/kinds/labmeasurement.h"
#include "core/kinds/luvmeasurement.h"
#include "core/kinds/opticaldensitymeasurement.h"
#include "core/kinds/reflectancemeasurement.h"
#include "core/kinds/standardmeasurement.h"
#include "core/kinds/transmittancemeasurement.h"
#include "responsetimezone.h"
#include "sidebar/daqfactories.h"
#include "views/common/viewdialogs.h"
#include "views/editors/measurementdatafieldswidget.h"
#include "views/editors/measurementpropertyeditor.h"

#include <corvane/measurementtypes/measurementmanager.h>
#include <corvane/model/measurementdatafieldmanager.h>
#include <corvane/serialization/serializableobjectfactory.h>
#include <corvane/shell/iapplication.h>

#include <spectrane/colorimetry/colormatchingfunction.h>
#include <spectrane/colourspaces/colorprofile.h>
#include <spectrane/temporal/idigitalfilter.h>
#include <tovani/records/kvreading.h>

#include <QMetaType>

#ifdef PEXARO_WITH_SONDREL
#include <sondrel/kvcolorimeterfactory.h>
#include <sondrel/virtualcolorimeterfactory.h>
#endif

namespace Pexaro {

PexaroPlugin::PexaroPlugin() = default;

PexaroPlugin::~PexaroPlugin() = default;

// Runs straight through and reports success even when one of the two managers is missing; in that
// case just that manager's factory is left out. The arguments and the error string are unnamed
// because nothing reads them.
bool PexaroPlugin::initialize(Application::IApplication &application, QStringList const &,
                              QString *)
{
    // This manager is reached through its own instance(), not through the application object,
    // unlike the measurement manager below.
    if (Application::MeasurementDataFieldManager *fields
        = Application::MeasurementDataFieldManager::instance())
        fields->registerFactory(new Internal::ColorimeterReadingFieldFactory(this));

    if (Application::MeasurementManager *measurements = application.measurementManager())
        measurements->registerMeasurementTypeFactory(new ColorimeterMeasurementTypeFactory(this));

    // The class names are written into workspace archives and state files.
    using Application::SerializableObjectFactory;
    // Each measurement is registered together with its type class. A new kind of measurement needs
    // both lines here as well as its place in the type factory.
    SerializableObjectFactory::registerClass<Tovani::KVReading>();
    SerializableObjectFactory::registerClass<StandardMeasurement>();
    SerializableObjectFactory::registerClass<StandardMeasurementType>();
    SerializableObjectFactory::registerClass<TransmittanceMeasurement>();
    SerializableObjectFactory::registerClass<TransmittanceMeasurementType>();
    SerializableObjectFactory::registerClass<ReflectanceMeasurement>();
    SerializableObjectFactory::registerClass<ReflectanceMeasurementType>();
    SerializableObjectFactory::registerClass<AbsorptanceMeasurement>();
    SerializableObjectFactory::registerClass<AbsorptanceMeasurementType>();
    SerializableObjectFactory::registerClass<OpticalDensityMeasurement>();
    SerializableObjectFactory::registerClass<OpticalDensityMeasurementType>();
    SerializableObjectFactory::registerClass<ContrastMeasurement>();
    SerializableObjectFactory::registerClass<ContrastMeasurementType>();
    SerializableObjectFactory::registerClass<LabMeasurement>();
    SerializableObjectFactory::registerClass<LabMeasurementType>();
    SerializableObjectFactory::registerClass<LuvMeasurement>();
    SerializableObjectFactory::registerClass<LuvMeasurementType>();
    SerializableObjectFactory::registerClass<GammaMeasurement>();
    SerializableObjectFactory::registerClass<GammaMeasurementType>();

    // The views open the workspace's own "Columns" editor.
    viewDialogs().createFieldsEditor
        = [](QWidget *parent, QList<Application::MeasurementDataFieldPtr> const &fields,
             QAbstractItemView *view) -> QWidget * {
        // The lambda captures nothing, so the hook does not depend on this plug-in object staying
        // alive. The editor is returned with the caller's widget as its parent.
        auto *editor = new MeasurementDataFieldsWidget(parent);
        editor->setShowColorMatchingFunctionEnable(true);
        editor->setFields(fields);
        editor->setView(view);
        return editor;
    };

    // QMetaType::type() gives 0 for a name that is not registered yet, so the zone is registered
    // by name just once. Queued connections look argument types up by name, which is why the full
    // namespace is spelled out.
    if (!QMetaType::type("Pexaro::ResponseTimeZone"))
        qRegisterMetaType<Pexaro::ResponseTimeZone>("Pexaro::ResponseTimeZone");
    // The workspace properties travel in variants and queued signals.
    qRegisterMetaType<Spectrane::DigitalFilterPtr>("Spectrane::DigitalFilterPtr");
    qRegisterMetaType<Spectrane::ColorProfilePtr>("Spectrane::ColorProfilePtr");
    qRegisterMetaType<Spectrane::ColorMatchingFunctionPtr>("Spectrane::ColorMatchingFunctionPtr");

    // The views' edit action opens the measurement properties dialog.
    viewDialogs().editMeasurements = &editMeasurementProperties;
    return true;
}

// Kept apart from initialize() so that device factories load only after the types and hooks are in
// place. The meter factories depend on the build switch, while the simulated acquisition device is
// loaded in either build.
void PexaroPlugin::launch()
{
#ifdef PEXARO_WITH_SONDREL
    KVColorimeterFactory::LoadMeterFactory();
    VirtualColorimeterFactory::LoadMeterFactory();
#endif
    // The simulated device makes data-acquisition logging usable without
    // hardware; the data-log tab offers whatever is registered here.
    VirtualDaqFactory::LoadDaqFactory();
}

} // namespace Pexaro
