/*
 * Forwards zone reads, edits, loads and saves to one LinearityFactors helper and keeps the
 * modified mark in step with them. An edit raises the mark when the helper reports a change; a
 * load or a successful save clears it.
 */
#include "kvtemperaturelinearitycorrectionfactors.h"

#include "internal/linearityfactors.h"
#include "kvarchive.h"

namespace Tovani {

KVTemperatureLinearityCorrectionFactors::KVTemperatureLinearityCorrectionFactors(
    QSharedPointer<KVArchive> archive)
    : d(new Internal::LinearityFactors(archive, 1))
{
    // The qualified name calls this class's own version, as virtual dispatch inside a constructor
    // reaches no further derived class. The result is dropped, so a failed load does not show
    // here.
    KVTemperatureLinearityCorrectionFactors::load();
}

KVTemperatureLinearityCorrectionFactors::~KVTemperatureLinearityCorrectionFactors() = default;

int KVTemperatureLinearityCorrectionFactors::zoneCount() const
{
    return d->zoneCount();
}

double KVTemperatureLinearityCorrectionFactors::temperature(int zone) const
{
    return d->zone(zone);
}

double KVTemperatureLinearityCorrectionFactors::temperatureLinearityFactor(int zone) const
{
    return d->factor(zone);
}

void KVTemperatureLinearityCorrectionFactors::setTemperatureLinearityFactor(int zone, double factor)
{
    if (d->setFactor(zone, factor))
        setModified(true);
}

bool KVTemperatureLinearityCorrectionFactors::reset()
{
    for (int i = 0; i < zoneCount(); ++i)
        setTemperatureLinearityFactor(i, 1.0);
    return true;
}

bool KVTemperatureLinearityCorrectionFactors::load()
{
    bool const loaded = d->load();
    // Cleared whether or not the load succeeded; callers learn of a failure from the return value.
    setModified(false);
    return loaded;
}

bool KVTemperatureLinearityCorrectionFactors::readAfresh()
{
    return d->readAfresh();
}

Meter::CorrectionSaveOutcome KVTemperatureLinearityCorrectionFactors::save(QDir const &folder)
{
    // Nothing to save is no failure of the edits: the mark goes and the
    // save succeeds. A failed save keeps it.
    Meter::CorrectionSaveOutcome const outcome = d->save(folder);
    if (outcome)
        setModified(false);
    return outcome;
}

} // namespace Tovani
