/*
 * Builds the data that model tests run on, from a virtual meter's reading up to the fields that
 * present it. A reading is taken from a short-lived meter, wrapped in a measurement and added to a
 * workspace's project. The field functions go the other way: they unwrap a measurement to its
 * tristimulus values and answer an invalid QVariant when there are none. Measurement types and
 * factories given here supply kinds with a chosen number of slots.
 */
#include "corvanetesting.h"

#include <corvane/metatypes.h>
#include <corvane/serialization/serializableobjectfactory.h>

#include <colorimeter/readings.h>
#include <colorimeter/virtualcolorimeter.h>
#include <spectrane/colorimetry/cct.h>
#include <spectrane/colorimetry/tristimulus.h>

namespace CorvaneTesting {

using namespace Application;

void registerClasses()
{
    // A function-local static is initialized by the first call only, and a concurrent caller waits
    // until that has finished, so tests may call this as often as they like. The lambda returns a
    // value merely to have something to initialize.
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
    // No delay, so a test doesn't wait for a simulated measurement time. Mode and colour
    // temperature are set further down, but before measure(), because the reading is fetched
    // straight after it.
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
    // The shared pointer keeps the reading alive after the local meter is closed and destroyed on
    // return.
    Meter::IReadingPtr reading = meter.reading();
    meter.close();
    return reading;
}

QSharedPointer<Measurement> measurementOf(Meter::IReadingPtr const &reading, QString const &name)
{
    auto measurement = QSharedPointer<Measurement>::create(StandardMeasurementTypeId);
    // The count comes first so that slot 0 exists when the reading is put there.
    measurement->setCount(1);
    measurement->setReading(0, reading);
    measurement->setName(name);
    return measurement;
}

TestApplication::TestApplication()
{
    hold(std::make_unique<MeasurementManager>(this));
}

TestWorkspace::TestWorkspace(IApplication *application, QSharedPointer<MeasurementProject> project)
    : IWorkspace(application)
    , m_project(project)
{ }

TestWorkspace::~TestWorkspace() = default;

void TestWorkspace::addMeasurement(QSharedPointer<IMeasurement> measurement)
{
    m_project->addMeasurement(measurement);
}

SlotsType::SlotsType(int slotCount, int id, QString const &text)
{
    // The cast lets a test choose the id as a plain int, such as the 7 that ChoiceType passes.
    m_id = static_cast<MeasurementTypeId>(id);
    m_count = slotCount;
    // Gives the type its slots at once; createMeasurement takes both the count and the readings
    // from this container, so ChoiceType starts with 2.
    m_readings.resize(slotCount);
    // Parented to the type, which therefore deletes the action with itself.
    m_action = new QAction(text, this);
}

IMeasurementPtr SlotsType::createMeasurement()
{
    // Each call makes a new measurement with a copy of the slots as they stand now, and `created`
    // lets a test count the calls.
    auto measurement = QSharedPointer<Measurement>::create(id());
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

namespace CorvaneTesting {

namespace {

// Sets `ok` to false and returns default values when the measurement is null, isn't a Measurement,
// has no reading, or has one without tristimulus values. Callers must check `ok`, since the
// default values alone don't show that something was lacking.
Spectrane::Tristimulus valuesOf(IMeasurementPtr const &measurement, bool *ok)
{
    // Both casts pass null through, so a null measurement needs no check of its own.
    auto *plain = qobject_cast<Measurement *>(measurement.data());
    Meter::IReadingPtr const reading = plain ? plain->reading() : Meter::IReadingPtr();
    auto const *tristimulus = dynamic_cast<Colorimeter::ITristimulusReading *>(reading.data());
    *ok = tristimulus;
    return tristimulus ? tristimulus->tristimulus(Spectrane::CIE1931_2Degree)
                       : Spectrane::Tristimulus();
}

QVariant corvaneTestingNameOf(IMeasurementPtr measurement, bool, double, QString)
{
    return measurement ? QVariant(measurement->name()) : QVariant();
}

QVariant corvaneTestingLuminanceOf(IMeasurementPtr measurement, bool formatted, double factor,
                                   QString)
{
    bool ok = false;
    Spectrane::Tristimulus const values = valuesOf(measurement, &ok);
    if (!ok)
        return QVariant();
    // The factor scales the value before it is formatted: a Y of 100 with factor 0.5 gives 50.0,
    // or the text "50.00" when formatted.
    double const y = values.Y() * factor;
    return formatted ? QVariant(QString::number(y, 'f', 2)) : QVariant(y);
}

QVariant cctOf(IMeasurementPtr measurement, bool formatted, double, QString)
{
    bool ok = false;
    Spectrane::Tristimulus const values = valuesOf(measurement, &ok);
    if (!ok)
        return QVariant();
    double const cct = Spectrane::CCT::from_XYZ(values.X(), values.Y(), values.Z());
    // Only the text is rounded: 4999.6 shows as "5000 K", while the unformatted value keeps its
    // fraction.
    return formatted ? QVariant(QStringLiteral("%1 K").arg(qRound(cct))) : QVariant(cct);
}

} // namespace

// The list is built from the three public members, which works because they are declared, and so
// initialized, before m_fields. Moving m_fields above them in the class would fill it from
// uninitialized members.
TestFieldFactory::TestFieldFactory()
    : name(new MeasurementTextDataField(&corvaneTestingNameOf, 1, QStringLiteral("Name"),
                                        QStringLiteral("Name"), QStringLiteral("General"), true,
                                        false, true))
    , luminance(new MeasurementNumericDataField(&corvaneTestingLuminanceOf, 2,
                                                QStringLiteral("Luminance"), QStringLiteral("Y"),
                                                QStringLiteral("Photometry"), true, false, true))
    , cct(new MeasurementNumericDataField(&cctOf, 3, QStringLiteral("CCT"), QStringLiteral("CCT"),
                                          QStringLiteral("Colorimetry"), true, false, true))
    , m_fields({ name, luminance, cct })
{ }

} // namespace CorvaneTesting
