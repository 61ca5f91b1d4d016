/*
 * Keeps an editable table of range correction factors, by range, filter type and channel, and
 * saves changes into the archive's system image. load() takes ranges and filters from the
 * configuration and factors from the image, and records the image bytes in `start`. Reads and
 * edits then use the table alone. save() compares it with the image obtained through `start` and
 * commits that image only if some factor differs.
 */
#include "kvrangecorrectionfactors.h"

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

using FactorKey = QPair<int, int>; // filter type, channel

class KVRangeCorrectionFactorsPrivate
{
public:
    QWeakPointer<KVArchive> archive;
    // One map per range, the range being the position in the vector. It stays empty without a
    // system image even though rangeCount may not be 0, which is why the accessors check both
    // sizes.
    QVector<QMap<FactorKey, double>> factors;
    QVector<Colorimeter::FilterType> filterTypes;
    QVector<QString> rangeNames;
    // Stays 0 without a system image, so setRangeFactor() then refuses every channel.
    short channelCount = 0;
    short rangeCount = 0;
    // What the factors were read from.
    SetStart start;
};

namespace {

QString filterText(Colorimeter::FilterType filter)
{
    switch (int(filter)) {
    case 0:
        return QCoreApplication::translate("Tovani::KVRangeCorrectionFactors", "Photopic");
    case 1:
        return QCoreApplication::translate("Tovani::KVRangeCorrectionFactors", "Red");
    case 2:
        return QCoreApplication::translate("Tovani::KVRangeCorrectionFactors", "Blue");
    default:
        return QString();
    }
}

} // namespace

} // namespace Internal

KVRangeCorrectionFactors::KVRangeCorrectionFactors(QSharedPointer<KVArchive> archive)
    : d(new Internal::KVRangeCorrectionFactorsPrivate)
{
    d->archive = archive;
    // load() needs the archive set above. Its result is dropped, and a set without an image simply
    // has no channels.
    KVRangeCorrectionFactors::load();
}

KVRangeCorrectionFactors::~KVRangeCorrectionFactors() = default;

short KVRangeCorrectionFactors::rangeCount() const
{
    return d->rangeCount;
}

QString KVRangeCorrectionFactors::rangeName(short range) const
{
    return range >= 0 && range < d->rangeNames.size() ? d->rangeNames.at(range) : QString();
}

short KVRangeCorrectionFactors::channelCount() const
{
    return d->channelCount;
}

QString KVRangeCorrectionFactors::channelName(short channel) const
{
    // Channels count from 0 but are shown from 1: channel 0 is "1" and channel 1 is "2". The name
    // does not depend on how many channels were loaded.
    return channel == 0 || channel == 1 ? QString::number(channel + 1) : QString();
}

short KVRangeCorrectionFactors::filterCount() const
{
    return short(d->filterTypes.size());
}

Colorimeter::FilterType KVRangeCorrectionFactors::filterType(short index) const
{
    return index >= 0 && index < d->filterTypes.size() ? d->filterTypes.at(index)
                                                       : Colorimeter::FilterType(-1);
}

QString KVRangeCorrectionFactors::filterName(Colorimeter::FilterType filter) const
{
    return Internal::filterText(filter);
}

double KVRangeCorrectionFactors::rangeFactor(short range, Colorimeter::FilterType filter,
                                             short channel) const
{
    // Anything outside the table reads as 0.0, not as the neutral 1.0 that reset() sets.
    if (range < 0 || range >= d->rangeCount || range >= d->factors.size())
        return 0.0;
    return d->factors.at(range).value(qMakePair(int(filter), int(channel)), 0.0);
}

void KVRangeCorrectionFactors::setRangeFactor(short range, Colorimeter::FilterType filter,
                                              short channel, double factor)
{
    // Only positions that load() created can be edited, so the table never grows past what the
    // image supplied.
    if (range < 0 || range >= d->rangeCount || range >= d->factors.size()
        || !d->filterTypes.contains(filter) || channel < 0 || channel >= d->channelCount)
        return;
    auto const key = qMakePair(int(filter), int(channel));
    QMap<Internal::FactorKey, double> &factors = d->factors[range];
    // An exact comparison, finer than the one in save(). Going from 1.0 to 1.0 plus 1e-12 raises
    // the mark, but both become the same float in save(), which finds nothing to write.
    if (factors.contains(key) && factors.value(key) == factor)
        return;
    factors.insert(key, factor);
    setModified(true);
}

bool KVRangeCorrectionFactors::reset()
{
    // Factors that are already 1.0 are skipped by the setter and raise no mark. Without channels
    // nothing happens and the result is still true.
    for (short r = 0; r < d->rangeCount; ++r) {
        for (short c = 0; c < d->channelCount; ++c) {
            for (Colorimeter::FilterType const f : qAsConst(d->filterTypes))
                setRangeFactor(r, f, c, 1.0);
        }
    }
    return true;
}

// The system correction holds four ranges: a configuration listing more has
// no factors for the others, and the table ends with the fourth.
bool KVRangeCorrectionFactors::load()
{
    // Emptied before the archive is looked up, so that factors of an earlier load cannot outlive a
    // failed one.
    d->filterTypes.clear();
    d->factors.clear();
    d->rangeNames.clear();
    d->channelCount = 0;
    d->rangeCount = 0;
    d->start.clear();
    Internal::ArchiveHold const hold = Internal::holdArchive(d->archive);
    bool loaded = false;
    if (hold.archive) {
        if (hold.configuration) {
            d->filterTypes = { Colorimeter::FilterType(0), Colorimeter::FilterType(1),
                               Colorimeter::FilterType(2) };
            d->rangeCount = qMin<short>(hold.configuration->rangeCount(Colorimeter::PrimarySensor),
                                        KVSystemCorrection::MaximumRanges);
            for (short i = 0; i < d->rangeCount; ++i)
                d->rangeNames.append(hold.configuration->rangeName(i, Colorimeter::PrimarySensor));
        }
        if (hold.system) {
            // Bounds the count the image reports: a negative one becomes 0, and one above
            // RangeChannels is cut to it, which keeps the channel index within what the image has.
            d->channelCount = qBound<short>(0, hold.system->rangeChannelCount(),
                                            KVSystemCorrection::RangeChannels);
            // Adds a map for each listed range, so positions in `factors` match range numbers.
            // With two channels and three filter types each map gets six entries.
            for (short r = 0; r < d->rangeCount; ++r) {
                QMap<Internal::FactorKey, double> map;
                for (short c = 0; c < d->channelCount; ++c) {
                    for (Colorimeter::FilterType const f : qAsConst(d->filterTypes))
                        map.insert(qMakePair(int(f), int(c)),
                                   double(hold.system->rangeFactor(r, f, c)));
                }
                d->factors.append(map);
            }
            // Recorded at the moment of reading, so save() can tell the edits of this set from
            // later changes to the image.
            d->start.took(QStringLiteral("kvsystem"), 0, hold.system->data());
            loaded = true;
        }
    }
    // The table was filled without the setter and earlier edits are gone, so the mark is cleared
    // whether or not an image was found.
    setModified(false);
    return loaded;
}

bool KVRangeCorrectionFactors::readAfresh()
{
    // Passes the archive's present images to `start` only. The table and the mark are not changed
    // here; load() is what replaces the factors.
    return d->start.readAfresh(Internal::holdArchive(d->archive));
}

Meter::CorrectionSaveOutcome KVRangeCorrectionFactors::save(QDir const &folder)
{
    Internal::ArchiveHold const live = Internal::holdArchive(d->archive);
    if (!live.archive || !live.configuration)
        return Meter::CorrectionSaveOutcome::failed();
    // With a meter the edits are worked out against what the set was read
    // from.
    Internal::ArchiveHold const hold = d->start.copies(live);
    // Without the image there are no factors, so nothing to save either.
    if (!hold.system)
        return isModified() ? Meter::CorrectionSaveOutcome::failed()
                            : Meter::CorrectionSaveOutcome::unchanged();
    // Taken before any factor is written, because images.add() is given these bytes as the state
    // before the edits.
    QByteArray const before = hold.system->data();
    bool changed = false;
    for (short r = 0; r < d->rangeCount && r < d->factors.size(); ++r) {
        for (short c = 0; c < d->channelCount; ++c) {
            for (Colorimeter::FilterType const f : qAsConst(d->filterTypes)) {
                auto const key = qMakePair(int(f), int(c));
                // value() would give 0.0 for a missing key, and that would be written as a factor,
                // so such positions are passed over.
                if (!d->factors.at(r).contains(key))
                    continue;
                // The image stores float and the table double. Comparing after narrowing keeps
                // rounding alone from counting as a change.
                float const held = float(d->factors.at(r).value(key));
                if (Internal::fuzzyEqualFloat(hold.system->rangeFactor(r, f, c), held))
                    continue;
                hold.system->setRangeFactor(r, f, c, held);
                changed = true;
            }
        }
    }
    // Nothing to store is no failure: the edits are what the image holds.
    Internal::FactorImages images(live,
                                  QCoreApplication::translate("Tovani::KVRangeCorrectionFactors",
                                                              "the range correction factors"),
                                  &d->start);
    // Unlike the dark offsets, an unchanged image is not added. commit() still runs and supplies
    // the outcome.
    if (changed)
        images.add(*hold.system, before, QStringLiteral("kvsystem"), 0);
    Meter::CorrectionSaveOutcome const outcome = images.commit(folder);
    // Also clears the mark when the edits came to nothing, provided the outcome is good. On
    // failure both mark and table stay for another try.
    if (outcome)
        setModified(false);
    return outcome;
}

} // namespace Tovani
