/*
 * Fits a display gamma to a series of grey readings and provides the type that collects such a
 * series slot by slot. The type hands its slots to setSeries, which stores them and runs update;
 * restoring a saved measurement ends in update as well. The fit is kept in m_results under its
 * observer and the gamma getters only read it there, so update has to run again whenever the
 * readings change.
 */
#include "gammameasurement.h"

#include "restoredslots.h"

#include <corvane/model/readingresults.h>

#include <spectrane/colorimetry/tristimulus.h>

namespace Application {
namespace Kinds {

namespace {
Application::MeasurementTypeId const gammaId = static_cast<Application::MeasurementTypeId>(101);
int const firstCount = 9;
} // namespace

GammaMeasurement::GammaMeasurement()
    : Application::Measurement(gammaId)
{ }

GammaMeasurement::GammaMeasurement(QList<Meter::IReadingPtr> const &readings)
    : Application::Measurement(gammaId)
{
    setSeries(readings);
}

GammaMeasurement::~GammaMeasurement() = default;

void GammaMeasurement::setSeries(QList<Meter::IReadingPtr> const &readings)
{
    setCount(readings.size());
    setReadings(readings);
    // Comes last because the fit is made from readings(), which has to hold the new series by
    // then.
    update();
}

void GammaMeasurement::update()
{
    // The qualified call takes the base's own test, even if a derived class overrides isValid.
    if (!Application::Measurement::isValid())
        return;
    // The insert replaces the entry of an earlier fit, so one result is kept for the observer. 0
    // and 255 are the same end levels that measurementName gives to black and white.
    m_results.insert(Spectrane::CIE1931_2Degree,
                     Spectrane::Gamma::gamma(Application::gammaLevels(readings()), 0, 255,
                                             Spectrane::Gamma::LogLogLeastSquares));
}

Meter::IReadingPtr GammaMeasurement::reading() const
{
    return Meter::IReadingPtr();
}

Spectrane::Gamma GammaMeasurement::gamma(Spectrane::ColorMatchingFunctionType type) const
{
    // update stores the CIE 1931 entry alone, so another observer type gets the default value.
    return m_results.value(type, Spectrane::Gamma());
}

double GammaMeasurement::gammaX(Spectrane::ColorMatchingFunctionType type) const
{
    return gamma(type).X();
}

double GammaMeasurement::gammaY(Spectrane::ColorMatchingFunctionType type) const
{
    return gamma(type).Y();
}

double GammaMeasurement::gammaZ(Spectrane::ColorMatchingFunctionType type) const
{
    return gamma(type).Z();
}

Spectrane::Gamma GammaMeasurement::gamma(QSharedPointer<Spectrane::ColorMatchingFunction>) const
{
    return Spectrane::Gamma();
}

double GammaMeasurement::gammaX(QSharedPointer<Spectrane::ColorMatchingFunction>) const
{
    return 0.0;
}

double GammaMeasurement::gammaY(QSharedPointer<Spectrane::ColorMatchingFunction>) const
{
    return 0.0;
}

double GammaMeasurement::gammaZ(QSharedPointer<Spectrane::ColorMatchingFunction>) const
{
    return 0.0;
}

void GammaMeasurement::serialize(QMap<QString, QVariant> &data,
                                 Core::ISerializationContext *context) const
{
    Application::Measurement::serialize(data, context);
}

void GammaMeasurement::deserialize(QMap<QString, QVariant> const &data,
                                   Core::ISerializationContext *context)
{
    Application::Measurement::deserialize(data, context);
    // The slots are settled before update, because the fit reads them.
    settleRestoredSlots(*this, gammaId, 0);
    update();
}

GammaMeasurementType::GammaMeasurementType(QObject *parent)
    : Application::SeriesMeasurementType(parent)
{
    m_id = gammaId;
    m_count = firstCount;
    // Keeps the slot vector as long as m_count from the start.
    m_readings.resize(m_count);
}

GammaMeasurementType::~GammaMeasurementType() = default;

Application::IMeasurementPtr GammaMeasurementType::createMeasurement()
{
    if (!MeasurementType::containsMeasurement())
        return Application::IMeasurementPtr();
    // The derived class creates the object, so the program gets its own class. The raw pointer is
    // owned by the shared pointer returned below.
    GammaMeasurement *const measurement = newMeasurement();
    measurement->setSeries(readings().toList());
    return Application::IMeasurementPtr(measurement);
}

bool GammaMeasurementType::supportsMultipleMeasurements() const
{
    return true;
}

int GammaMeasurementType::minimumMeasurementCount() const
{
    return 2;
}

int GammaMeasurementType::maximumMeasurementCount() const
{
    return 25;
}

QString GammaMeasurementType::measurementName(int slot) const
{
    int const n = measurementCount();
    if (slot == 0)
        return QStringLiteral("Black (%1)").arg(0);
    if (slot == n - 1)
        return QStringLiteral("White (%1)").arg(255);
    if (slot < 0 || slot >= n)
        return QString();
    // For slot 4 of 9 this is 4 * 255 / 8 = 127, the half dropped, and the share is 400.0 / 8 =
    // 50, which gives "Gray Level 5 (127 - 50%)". The number shown counts from 1, so black is
    // level 1 although its own text does not say so.
    int const level = slot * 255 / (n - 1);
    double const share = slot * 100.0 / (n - 1);
    return QStringLiteral("Gray Level %1 (%2 - %3%)").arg(slot + 1).arg(level).arg(share, 0, 'g');
}

} // namespace Kinds
} // namespace Application
