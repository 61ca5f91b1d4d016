/*
 * Keeps an editable copy of the dark offset limits in an archive's system image and writes the
 * edits back on save. load() fills one map of minimums and one of maximums, both keyed by range
 * and filter type, and records the image bytes in `start`. The getters and setDarkFactor() work on
 * these copies alone, within the table sizes load() has set. save() gets the image to edit through
 * `start`, writes the offsets that differ and leaves storing to FactorImages.
 */
#include "kvdarkcorrectionfactors.h"

#include "internal/correctionfactorsupport.h"
#include "kvarchive.h"
#include <tovani/corrections/kvsystemcorrection.h>
#include <tovani/records/kvconfiguration.h>

#include <QCoreApplication>
#include <QDir>
#include <QMap>
#include <QPair>
#include <QVector>

namespace Tovani {

namespace Internal {

using OffsetKey = QPair<short, int>; // range, filter type

class KVDarkCorrectionFactorsPrivate
{
public:
    // Weak, so the set does not keep the archive alive. load() and save() go through holdArchive()
    // and test the result before using it.
    QWeakPointer<KVArchive> archive;
    // Values are int, but setDarkFactor() admits only 0 to 65535, so the cast to quint16 in save()
    // loses nothing.
    QMap<OffsetKey, int> minimumOffsets;
    QMap<OffsetKey, int> maximumOffsets;
    QVector<Colorimeter::FilterType> filterTypes;
    QVector<QString> rangeNames;
    // Stays 0 without a system image. setDarkFactor() then refuses even offset 0, because 0 >= 0
    // fails its range check.
    short offsetCount = 0;
    short rangeCount = 0;
    // What the offsets were read from.
    SetStart start;
};

namespace {

QString text(char const *source)
{
    return QCoreApplication::translate("Tovani::KVDarkCorrectionFactors", source);
}

} // namespace

} // namespace Internal

KVDarkCorrectionFactors::KVDarkCorrectionFactors(QSharedPointer<KVArchive> archive)
    : d(new Internal::KVDarkCorrectionFactorsPrivate)
{
    d->archive = archive;
    // The archive must be set first, since load() reads it. The result is dropped: a set that
    // found no image is still usable and has no offsets.
    KVDarkCorrectionFactors::load();
}

KVDarkCorrectionFactors::~KVDarkCorrectionFactors() = default;

short KVDarkCorrectionFactors::rangeCount() const
{
    return d->rangeCount;
}

QString KVDarkCorrectionFactors::rangeName(short range) const
{
    return range >= 0 && range < d->rangeNames.size() ? d->rangeNames.at(range) : QString();
}

short KVDarkCorrectionFactors::filterCount() const
{
    return short(d->filterTypes.size());
}

Colorimeter::FilterType KVDarkCorrectionFactors::filterType(short index) const
{
    // The -1 for a bad index matches no loaded filter type, so filterName() gives an empty string
    // for it and setDarkFactor() refuses it.
    return index >= 0 && index < d->filterTypes.size() ? d->filterTypes.at(index)
                                                       : Colorimeter::FilterType(-1);
}

QString KVDarkCorrectionFactors::filterName(Colorimeter::FilterType filter) const
{
    switch (int(filter)) {
    case 0:
        return Internal::text("Photopic");
    case 1:
        return Internal::text("Red");
    case 2:
        return Internal::text("Blue");
    default:
        return QString();
    }
}

short KVDarkCorrectionFactors::offsetCount() const
{
    return d->offsetCount;
}

QString KVDarkCorrectionFactors::offsetLabel(short offset) const
{
    switch (offset) {
    case 0:
        return Internal::text("Min.");
    case 1:
        return Internal::text("Max.");
    default:
        return QString();
    }
}

int KVDarkCorrectionFactors::darkFactor(short range, Colorimeter::FilterType filter,
                                        short offset) const
{
    // A position that was not loaded reads as 0, just like a stored 0. Callers tell them apart by
    // the range, filter and offset counts.
    auto const key = qMakePair(range, int(filter));
    if (offset == 0)
        return d->minimumOffsets.value(key, 0);
    if (offset == 1)
        return d->maximumOffsets.value(key, 0);
    return 0;
}

void KVDarkCorrectionFactors::setDarkFactor(short range, Colorimeter::FilterType filter,
                                            short offset, int value)
{
    // Only positions of the table the set loaded: an archive without the
    // image has none.
    if ((offset != 0 && offset != 1) || offset >= d->offsetCount || range < 0
        || range >= d->rangeCount || !d->filterTypes.contains(filter) || value < 0
        || value > 0xFFFF)
        return;
    QMap<Internal::OffsetKey, int> &offsets = offset == 0 ? d->minimumOffsets : d->maximumOffsets;
    auto const key = qMakePair(range, int(filter));
    // The contains() test matters for 0: value() gives 0 for a missing key too, so a first 0 would
    // otherwise pass as no change. An equal value leaves the modified mark alone.
    if (offsets.contains(key) && offsets.value(key) == value)
        return;
    offsets.insert(key, value);
    setModified(true);
}

bool KVDarkCorrectionFactors::reset()
{
    // Going through the setter raises the mark only if some offset was not 0 already. The image
    // itself changes no earlier than save(). With an empty table the loops do nothing and the
    // result is still true.
    for (short r = 0; r < d->rangeCount; ++r) {
        for (Colorimeter::FilterType const f : qAsConst(d->filterTypes)) {
            for (short k = 0; k < d->offsetCount; ++k)
                setDarkFactor(r, f, k, 0);
        }
    }
    return true;
}

bool KVDarkCorrectionFactors::load()
{
    // Clearing comes before the archive is looked up, so a failed load leaves no offsets of an
    // earlier one behind. Unsaved edits are lost.
    d->minimumOffsets.clear();
    d->maximumOffsets.clear();
    d->filterTypes.clear();
    d->rangeNames.clear();
    d->offsetCount = 0;
    d->rangeCount = 0;
    d->start.clear();
    Internal::ArchiveHold const hold = Internal::holdArchive(d->archive);
    bool loaded = false;
    if (hold.archive) {
        if (hold.configuration) {
            d->filterTypes = { Colorimeter::FilterType(0), Colorimeter::FilterType(1),
                               Colorimeter::FilterType(2) };
            // The cap keeps the table within the ranges the system image holds; further ranges of
            // the configuration are not listed.
            d->rangeCount = qMin<short>(hold.configuration->rangeCount(Colorimeter::PrimarySensor),
                                        KVSystemCorrection::MaximumRanges);
            for (short i = 0; i < d->rangeCount; ++i)
                d->rangeNames.append(hold.configuration->rangeName(i, Colorimeter::PrimarySensor));
        }
        // Ranges and filters come from the configuration, offsets from this image. With the
        // configuration alone the set still lists range and filter names, but offsetCount stays 0
        // and load() returns false.
        if (hold.system) {
            d->offsetCount = hold.system->offsetCount();
            for (short r = 0; r < d->rangeCount; ++r) {
                for (Colorimeter::FilterType const f : qAsConst(d->filterTypes)) {
                    auto const key = qMakePair(r, int(f));
                    d->minimumOffsets.insert(key, hold.system->minimumOffset(r, f));
                    d->maximumOffsets.insert(key, hold.system->maximumOffset(r, f));
                }
            }
            d->start.took(QStringLiteral("kvsystem"), 0, hold.system->data());
            loaded = true;
        }
    }
    // The maps were filled without the setter, and the mark may still stand from edits just
    // dropped, so it is cleared even when nothing was loaded.
    setModified(false);
    return loaded;
}

bool KVDarkCorrectionFactors::readAfresh()
{
    // Refreshes only the record in `start`; the edited offsets and the modified mark are not
    // touched here.
    return d->start.readAfresh(Internal::holdArchive(d->archive));
}

Meter::CorrectionSaveOutcome KVDarkCorrectionFactors::save(QDir const &folder)
{
    // `live` is what the archive holds now and goes to FactorImages; `hold`, made from it below,
    // is what the edits are compared with and written to.
    Internal::ArchiveHold const live = Internal::holdArchive(d->archive);
    if (!live.archive || !live.configuration)
        return Meter::CorrectionSaveOutcome::failed();
    // With a meter the edits are worked out against what the set was read
    // from.
    Internal::ArchiveHold const hold = d->start.copies(live);
    // Offsets edited for an archive without the image have nowhere to go.
    if (!hold.system)
        return isModified() ? Meter::CorrectionSaveOutcome::failed()
                            : Meter::CorrectionSaveOutcome::unchanged();
    // Must be taken before the loops below write, since images.add() needs the bytes from before
    // the edits.
    QByteArray const before = hold.system->data();
    // Only differing offsets are set. If the map has 40 under (2, 1) and the image has 35, this
    // calls setMinimumOffset() for range 2, filter type 1, with 40.
    for (auto it = d->minimumOffsets.cbegin(); it != d->minimumOffsets.cend(); ++it) {
        auto const filter = Colorimeter::FilterType(it.key().second);
        if (hold.system->minimumOffset(it.key().first, filter) != quint16(it.value()))
            hold.system->setMinimumOffset(it.key().first, filter, quint16(it.value()));
    }
    for (auto it = d->maximumOffsets.cbegin(); it != d->maximumOffsets.cend(); ++it) {
        auto const filter = Colorimeter::FilterType(it.key().second);
        if (hold.system->maximumOffset(it.key().first, filter) != quint16(it.value()))
            hold.system->setMaximumOffset(it.key().first, filter, quint16(it.value()));
    }
    // Every save stores the image, changed or not; a good one clears the mark.
    Internal::FactorImages images(
        live, QCoreApplication::translate("Tovani::KVDarkCorrectionFactors", "the dark offsets"),
        &d->start);
    images.add(*hold.system, before, QStringLiteral("kvsystem"), 0);
    Meter::CorrectionSaveOutcome const outcome = images.commit(folder);
    // After a failed commit the mark stays and the maps still hold the edits, so save() can be
    // called again.
    if (outcome)
        setModified(false);
    return outcome;
}

} // namespace Tovani
