/*
 * Offers the factors held by a LinearityFactors object through the correction factor interface and
 * adds the modified mark. Reading, comparing and storing are left to that object; its return
 * values decide here whether the mark is raised or cleared.
 */
#include "kvexposurelinearitycorrectionfactors.h"

#include "internal/linearityfactors.h"
#include "kvarchive.h"

namespace Tovani {

KVExposureLinearityCorrectionFactors::KVExposureLinearityCorrectionFactors(
    QSharedPointer<KVArchive> archive)
    : d(new Internal::LinearityFactors(archive, 0, true))
{
    // The result is not checked here; a caller who needs it can call load() again.
    KVExposureLinearityCorrectionFactors::load();
}

KVExposureLinearityCorrectionFactors::~KVExposureLinearityCorrectionFactors() = default;

int KVExposureLinearityCorrectionFactors::zoneCount() const
{
    return d->zoneCount();
}

double KVExposureLinearityCorrectionFactors::exposure(int zone) const
{
    return d->zone(zone);
}

double KVExposureLinearityCorrectionFactors::exposureLinearityFactor(int zone) const
{
    return d->factor(zone);
}

void KVExposureLinearityCorrectionFactors::setExposureLinearityFactor(int zone, double factor)
{
    // The mark follows the returned value, so a call that returns false leaves it as it was.
    if (d->setFactor(zone, factor))
        setModified(true);
}

bool KVExposureLinearityCorrectionFactors::hasOverallFactor() const
{
    return d->hasOverall();
}

double KVExposureLinearityCorrectionFactors::overallFactor() const
{
    return d->overall();
}

void KVExposureLinearityCorrectionFactors::setOverallFactor(double factor)
{
    if (d->setOverall(factor))
        setModified(true);
}

bool KVExposureLinearityCorrectionFactors::reset()
{
    // Uses the setters, so resetting factors marks the set only where they report a change. The
    // overall factor is skipped when there is none.
    for (int i = 0; i < zoneCount(); ++i)
        setExposureLinearityFactor(i, 1.0);
    if (hasOverallFactor())
        setOverallFactor(1.0);
    return true;
}

bool KVExposureLinearityCorrectionFactors::load()
{
    bool const loaded = d->load();
    // Cleared even when loading failed: edits made before the load no longer count.
    setModified(false);
    return loaded;
}

bool KVExposureLinearityCorrectionFactors::readAfresh()
{
    return d->readAfresh();
}

Meter::CorrectionSaveOutcome KVExposureLinearityCorrectionFactors::save(QDir const &folder)
{
    // Nothing to save is no failure of the edits: the mark goes and the
    // save succeeds. A failed save keeps it.
    Meter::CorrectionSaveOutcome const outcome = d->save(folder);
    if (outcome)
        setModified(false);
    return outcome;
}

} // namespace Tovani
