/*
 * Loads the zones and factors of one linearity block from the chromaticity image, lets a caller
 * edit them in memory and saves the ones that differ. load() also records the image's bytes, and
 * save() works on a copy made from them when a meter is open, or on the live image otherwise. The
 * edited image then goes through FactorImages, which writes it to the meter. Edits are lost when
 * load() runs again.
 */
#include "linearityfactors.h"

#include "../kvarchive.h"
#include "correctionfactorsupport.h"
#include <tovani/corrections/kvchromaticitycorrection.h>
#include <tovani/records/kvconfiguration.h>

#include <QCoreApplication>

namespace Tovani {
namespace Internal {

namespace {

constexpr Colorimeter::SensorId PrimarySensor = Colorimeter::SensorId(0);

// The zone count comes from the image: a block has room for ten zones.
int zoneCountOf(KVChromaticityCorrection const &image, Colorimeter::LinearityType type)
{
    // With room for ten zones, a stored count of 12 is read as 10, which keeps the loops in load()
    // and save() inside the block.
    return qBound(0, int(image.linearityZoneCount(type, PrimarySensor)),
                  int(KVChromaticityCorrection::MaximumLinearityZones));
}

} // namespace

LinearityFactors::LinearityFactors(QSharedPointer<KVArchive> const &archive, int linearityType,
                                   bool overall)
    : archive(archive)
    , type(linearityType)
    , withOverall(overall)
{ }

double LinearityFactors::zone(int index) const
{
    // An index outside the loaded zones answers the neutral 1.0 instead of failing.
    return index >= 0 && index < zones.size() ? zones.at(index) : 1.0;
}

double LinearityFactors::factor(int index) const
{
    return index >= 0 && index < factors.size() ? factors.at(index) : 1.0;
}

bool LinearityFactors::setFactor(int index, double value)
{
    // The comparison is exact, so the smallest edit counts as a change here; the tolerance applies
    // later, in save().
    if (index < 0 || index >= factors.size() || factors.at(index) == value)
        return false;
    factors[index] = value;
    return true;
}

bool LinearityFactors::setOverall(double value)
{
    if (!hasOverall() || overallFactor.first() == value)
        return false;
    overallFactor[0] = value;
    return true;
}

bool LinearityFactors::load()
{
    // Everything is cleared before the first check, so a failed load leaves no factors of an
    // earlier image behind.
    zones.clear();
    factors.clear();
    overallFactor.clear();
    start.clear();
    ArchiveHold const hold = holdArchive(archive);
    if (!hold.archive || !hold.configuration || !hold.chromaticity)
        return false;
    auto const linearity = Colorimeter::LinearityType(type);
    int const count = zoneCountOf(*hold.chromaticity, linearity);
    for (int i = 0; i < count; ++i) {
        zones.append(hold.chromaticity->linearityZone(linearity, i, PrimarySensor));
        factors.append(hold.chromaticity->linearityFactor(linearity, i, PrimarySensor));
    }
    if (withOverall)
        overallFactor.append(double(hold.chromaticity->overallFactor(PrimarySensor)));
    // These bytes must be the ones the factors above came from, since save() rebuilds its working
    // copy from them.
    start.took(QStringLiteral("kvchroma"), 0, hold.chromaticity->data());
    return true;
}

bool LinearityFactors::readAfresh() const
{
    return start.readAfresh(holdArchive(archive));
}

// Zones the image gained since the load have no factor here and are left as
// they are. A refused upload puts the old factors back into the image.
Meter::CorrectionSaveOutcome LinearityFactors::save(QDir const &folder)
{
    ArchiveHold const live = holdArchive(archive);
    if (!live.archive || !live.configuration)
        return Meter::CorrectionSaveOutcome::failed();
    // With a meter the edits are worked out against what the set was read
    // from.
    ArchiveHold const hold = start.copies(live);
    // Without the image no zone was loaded, so there is nothing to save.
    if (!hold.chromaticity)
        return factors.isEmpty() && !hasOverall() ? Meter::CorrectionSaveOutcome::unchanged()
                                                  : Meter::CorrectionSaveOutcome::failed();
    auto const linearity = Colorimeter::LinearityType(type);
    // The smaller count protects both sides: with 5 factors loaded and 3 zones now in the image,
    // zones 0 to 2 are compared and the other two factors are ignored.
    int const count = qMin(zoneCountOf(*hold.chromaticity, linearity), int(factors.size()));
    // Taken before the first edit, because FactorImages::add() compares the image with these bytes
    // and puts them back before it queues a write.
    QByteArray const before = hold.chromaticity->data();
    bool changed = false;
    for (int i = 0; i < count; ++i) {
        double const stored = hold.chromaticity->linearityFactor(linearity, i, PrimarySensor);
        // A factor within the tolerance is not written, so the image keeps its stored value bit
        // for bit.
        if (fuzzyEqual(stored, factors.at(i)))
            continue;
        hold.chromaticity->setLinearityFactor(linearity, i, factors.at(i), PrimarySensor);
        changed = true;
    }
    // The image is given this factor as a float, so both sides are compared in single precision; a
    // double comparison could report a change that is only rounding.
    if (hasOverall()
        && !fuzzyEqualFloat(hold.chromaticity->overallFactor(PrimarySensor), float(overall()))) {
        hold.chromaticity->setOverallFactor(float(overall()), PrimarySensor);
        changed = true;
    }
    if (!changed)
        return Meter::CorrectionSaveOutcome::unchanged();
    FactorImages images(live,
                        type == Colorimeter::ExposureLinearity
                            ? QCoreApplication::translate("Tovani::LinearityFactors",
                                                          "the exposure linearity factors")
                            : QCoreApplication::translate("Tovani::LinearityFactors",
                                                          "the temperature linearity factors"),
                        &start);
    // `hold` supplies the edited image while FactorImages was given `live`, so the live record
    // changes only through the queued write.
    images.add(*hold.chromaticity, before, QStringLiteral("kvchroma"), 0);
    return images.commit(folder);
}

} // namespace Internal
} // namespace Tovani
