/*
 * Presents the chromaticity factors of an archive as one indexed list that is edited in memory and
 * written back on request. load() copies the factors out of the archive's images, the accessors
 * translate a list index into an entry, and save() compares the entries with the images and
 * commits those that differ. The list runs overall first, then apertures, then accessories, and
 * the names, the index helpers and load() all depend on that order. Edits stay in this object
 * until save(), and another load() discards them.
 */
#include "kvchromaticitycorrectionfactors.h"

#include "internal/correctionfactorsupport.h"
#include "kvarchive.h"
#include <tovani/corrections/kvchromaticitycorrection.h>
#include <tovani/corrections/kvradiometriccorrection.h>
#include <tovani/records/kvconfiguration.h>

#include <spectrane/colorimetry/tristimulus.h>

#include <QCoreApplication>
#include <QDir>
#include <QPair>
#include <QVector>

namespace Tovani {

namespace Internal {

class KVChromaticityCorrectionFactorsPrivate
{
public:
    // Held weakly, so this set does not keep the archive alive; load() and save() take a hold of
    // it anew and fail when there is none.
    QWeakPointer<KVArchive> archive;
    QVector<Spectrane::XYZ> overall;
    // The stored index is the accessory's place in the configuration, which can be higher than its
    // place in this vector because accessories without an image are left out.
    QVector<QPair<short, Spectrane::XYZ>> accessories; // accessory index, factor
    // Parallel to the overall entries followed by the accessory entries; its size is the factor
    // count.
    QVector<QString> names;
    // What the factors were read from.
    SetStart start;

    short overallCount() const { return short(overall.size()); }
    // Zero keeps the aperture range empty, so accessories follow the overall factor directly.
    short apertureCount() const { return 0; }
};

namespace {

// The overall factor: filter slots 1 (X), 0 (Y) and 2 (Z) of internal
// accessory 0.
Spectrane::XYZ overallOf(KVChromaticityCorrection const &image)
{
    return Spectrane::XYZ(
        double(image.internalAccessoryChromaticityFactor(0, Colorimeter::FilterType(1))),
        double(image.internalAccessoryChromaticityFactor(0, Colorimeter::FilterType(0))),
        double(image.internalAccessoryChromaticityFactor(0, Colorimeter::FilterType(2))));
}

// Must use the same slot order as overallOf(), or X and Y would change places on the next read.
// Values are narrowed from double to float here.
void writeOverall(KVChromaticityCorrection &image, Spectrane::XYZ const &factor)
{
    image.setInternalAccessoryChromaticityFactor(0, Colorimeter::FilterType(1), float(factor.X()));
    image.setInternalAccessoryChromaticityFactor(0, Colorimeter::FilterType(0), float(factor.Y()));
    image.setInternalAccessoryChromaticityFactor(0, Colorimeter::FilterType(2), float(factor.Z()));
}

} // namespace

} // namespace Internal

KVChromaticityCorrectionFactors::KVChromaticityCorrectionFactors(QSharedPointer<KVArchive> archive)
    : d(new Internal::KVChromaticityCorrectionFactorsPrivate)
{
    // Set before load(), which reads through it. The result of load() is not checked, so without
    // an archive the set simply starts empty.
    d->archive = archive;
    KVChromaticityCorrectionFactors::load();
}

KVChromaticityCorrectionFactors::~KVChromaticityCorrectionFactors() = default;

short KVChromaticityCorrectionFactors::factorCount() const
{
    return short(d->names.size());
}

QString KVChromaticityCorrectionFactors::factorName(short index) const
{
    return index >= 0 && index < d->names.size() ? d->names.at(index) : QString();
}

Spectrane::XYZ KVChromaticityCorrectionFactors::chromaticityFactor(short index) const
{
    if (short const i = overallIndex(index); i >= 0)
        return d->overall.at(i);
    if (short const i = accessoryIndex(index); i >= 0)
        return d->accessories.at(i).second;
    // An index outside the list gives a default-constructed value, not an error.
    return Spectrane::XYZ();
}

void KVChromaticityCorrectionFactors::setChromaticityFactor(short index,
                                                            Spectrane::XYZ const &factor)
{
    Spectrane::XYZ *entry = nullptr;
    if (short const i = overallIndex(index); i >= 0)
        entry = &d->overall[i];
    else if (short const i = accessoryIndex(index); i >= 0)
        entry = &d->accessories[i].second;
    // An unknown index or an equal factor returns before the modified mark is set, so writing the
    // same value again does not make the set look edited.
    if (!entry || !(*entry != factor))
        return;
    *entry = factor;
    setModified(true);
}

bool KVChromaticityCorrectionFactors::reset()
{
    // Goes through the setter, so the set is marked modified only if some factor was not already
    // at this value. The archive's images stay unchanged until save().
    for (short i = 0; i < factorCount(); ++i)
        setChromaticityFactor(i, Spectrane::XYZ(1.0));
    return true;
}

short KVChromaticityCorrectionFactors::overallIndex(short index) const
{
    return index >= 0 && index < d->overallCount() ? index : short(-1);
}

short KVChromaticityCorrectionFactors::apertureIndex(short index) const
{
    short const first = d->overallCount();
    return index >= first && index < first + d->apertureCount() ? short(index - first) : short(-1);
}

// With one overall factor and two accessory entries, list indexes 1 and 2 give 0 and 1, while 0
// and 3 give -1. The result is a place in the accessories vector, not the accessory's index in the
// configuration.
short KVChromaticityCorrectionFactors::accessoryIndex(short index) const
{
    short const first = short(d->overallCount() + d->apertureCount());
    return index >= first && index < first + d->accessories.size() ? short(index - first)
                                                                   : short(-1);
}

bool KVChromaticityCorrectionFactors::load()
{
    Internal::ArchiveHold const hold = Internal::holdArchive(d->archive);
    // Everything is cleared before the archive is checked, so a failed load leaves an empty,
    // unmodified set rather than stale factors.
    d->names.clear();
    d->overall.clear();
    d->accessories.clear();
    d->start.clear();
    setModified(false);
    if (!hold.archive || !hold.configuration)
        return false;
    // Without this image there is no overall entry, and the first accessory moves up to list index
    // 0.
    if (hold.chromaticity) {
        d->names.append(QStringLiteral("Overall"));
        d->overall.append(Internal::overallOf(*hold.chromaticity));
        d->start.took(QStringLiteral("kvchroma"), 0, hold.chromaticity->data());
    }
    auto const accessories = hold.configuration->accessories();
    for (short i = 0; i < accessories.size(); ++i) {
        auto const *image = hold.accessory(i);
        if (!image)
            continue;
        // A null accessory still gets an empty name, because skipping it would shift the later
        // names away from their factors.
        d->names.append(accessories.at(i) ? accessories.at(i)->name() : QString());
        d->accessories.append(qMakePair(i, image->chromaticityFactor()));
        d->start.took(QStringLiteral("kvacc"), i, image->data());
    }
    return true;
}

bool KVChromaticityCorrectionFactors::readAfresh()
{
    // Passes only the start state on; the factors and the modified mark are not touched here.
    return d->start.readAfresh(Internal::holdArchive(d->archive));
}

// Each image whose factor changed is written and, with a meter, copied into
// the folder and then uploaded, as a calibration writes (a detached archive
// keeps the change in its image). An image the meter did not take keeps its
// old value; any failure makes the result false and keeps the modified
// mark, so the edits are not taken as saved.
Meter::CorrectionSaveOutcome KVChromaticityCorrectionFactors::save(QDir const &folder)
{
    Internal::ArchiveHold const live = Internal::holdArchive(d->archive);
    if (!live.archive || !live.configuration)
        return Meter::CorrectionSaveOutcome::failed();
    // With a meter the edits are worked out against what the set was read
    // from.
    Internal::ArchiveHold const hold = d->start.copies(live);
    // Collects the changed images; they are handed over together by commit() at the end.
    Internal::FactorImages images(
        live,
        QCoreApplication::translate("Tovani::KVChromaticityCorrectionFactors",
                                    "the chromaticity correction factors"),
        &d->start);
    if (hold.chromaticity && !d->overall.isEmpty()
        && Internal::overallOf(*hold.chromaticity) != d->overall.first()) {
        // Taken before the factor is written, as add() needs the bytes from before the edit next
        // to the changed image.
        QByteArray const before = hold.chromaticity->data();
        Internal::writeOverall(*hold.chromaticity, d->overall.first());
        images.add(*hold.chromaticity, before, QStringLiteral("kvchroma"), 0);
    }
    short const accessoryCount = short(hold.configuration->accessories().size());
    for (short i = 0; i < accessoryCount; ++i) {
        auto *image = hold.accessory(i);
        // Looks the entry up by configuration index, since the vector has gaps: with images only
        // for accessories 0 and 2, the entry for i = 2 is the second one.
        auto const entry = std::find_if(d->accessories.cbegin(), d->accessories.cend(),
                                        [i](auto const &e) { return e.first == i; });
        // Passes over accessories that have no image now, had none at load time, or whose factor
        // is unchanged.
        if (!image || entry == d->accessories.cend()
            || !(image->chromaticityFactor() != entry->second))
            continue;
        QByteArray const before = image->data();
        image->setChromaticityFactor(entry->second);
        images.add(*image, before, QStringLiteral("kvacc"), i, i);
    }
    // Called even when no image was added, so the outcome always comes from the commit.
    Meter::CorrectionSaveOutcome const outcome = images.commit(folder);
    if (outcome)
        setModified(false);
    return outcome;
}

} // namespace Tovani
