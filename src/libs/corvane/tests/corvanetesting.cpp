#include "corvanetesting.h"

#include <corvane/metatypes.h>
#include <corvane/serializableobjectfactory.h>

#include <colorimeter/readings.h>
#include <colorimeter/virtualcolorimeter.h>

namespace CorvaneTesting {

using namespace Application;

void registerClasses()
{
    // The initialiser of a function-local static runs once per process, so each test may call this
    // without registering anything twice.
    static bool const done = [] {
        registerMetaTypes();
        SerializableObjectFactory::registerClass<Colorimeter::SpectralReading>();
        SerializableObjectFactory::registerClass<Colorimeter::TemporalReading>();
        SerializableObjectFactory::registerClass<Colorimeter::TristimulusReading>();
        SerializableObjectFactory::registerClass<MeasurementProject>();
        SerializableObjectFactory::registerClass<Measurement>();
        SerializableObjectFactory::registerClass<SlotsType>();
        SerializableObjectFactory::registerClass<ChoiceType>();
        return true;
    }();
    Q_UNUSED(done)
}

Meter::IReadingPtr kv900Reading(KV900Mode mode, double cct)
{
    Colorimeter::VirtualColorimeter meter;
    // The reading is fetched directly after measure(), with no wait in between.
    meter.setMeasurementDelay(0);
    meter.open();
    switch (mode) {
    case KV900Mode::Spectral:
        meter.setMode(Colorimeter::VirtualColorimeter::Spectral);
        break;
    case KV900Mode::Tristimulus:
        meter.setMode(Colorimeter::VirtualColorimeter::Tristimulus);
        break;
    case KV900Mode::Temporal:
        meter.setTemporal(true);
        break;
    }
    meter.setCCT(cct);
    meter.measure();
    Meter::IReadingPtr reading = meter.reading();
    meter.close();
    return reading;
}

QSharedPointer<Measurement> measurementOf(Meter::IReadingPtr const &reading, QString const &name)
{
    // The count is set first, so that slot 0 is there when the reading is put into it.
    auto measurement = QSharedPointer<Measurement>::create(StandardMeasurementTypeId);
    measurement->setCount(1);
    measurement->setReading(0, reading);
    measurement->setName(name);
    return measurement;
}

TestApplication::TestApplication()
    : m_manager(new MeasurementManager(this))
{ }

TestApplication::~TestApplication() = default;

TestWorkspace::TestWorkspace(IApplication *application)
    : IWorkspace(application)
    , m_project(QSharedPointer<MeasurementProject>::create())
{ }

TestWorkspace::~TestWorkspace() = default;

void TestWorkspace::addMeasurement(QSharedPointer<IMeasurement> measurement)
{
    m_project->addMeasurement(measurement);
}

SlotsType::SlotsType(int slotCount, int id, QString const &text)
{
    m_id = static_cast<MeasurementTypeId>(id);
    m_count = slotCount;
    // The new slots hold default-constructed readings until a test fills them.
    m_readings.resize(slotCount);
    m_action = new QAction(text, this);
}

IMeasurementPtr SlotsType::createMeasurement()
{
    auto measurement = QSharedPointer<Measurement>::create(id());
    // The count follows the readings held now, not m_count, so a test that changes m_readings
    // changes the next measurement. `created` counts the measurements made.
    measurement->setCount(m_readings.size());
    measurement->setReadings(m_readings.toList());
    ++created;
    return measurement;
}

TestFactory::TestFactory(QList<MeasurementType *> const &types)
{
    m_types = types;
}

} // namespace CorvaneTesting
