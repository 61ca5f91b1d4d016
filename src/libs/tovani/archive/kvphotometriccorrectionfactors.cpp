/*
 * Joins factors from several correction images into one indexed list and writes edits back to the
 * image each came from. load() builds three lists, overall, apertures and accessories, with the
 * names in the same order, and records the bytes of each image read in `start`. The three index
 * methods turn a list index into a position in one of them, or -1, and the getter and setter try
 * them in turn. save() compares each entry with its image and hands the changed images to
 * FactorImages for one commit.
 */
#include "kvphotometriccorrectionfactors.h"

#include "internal/correctionfactorsupport.h"
#include "kvarchive.h"
#include <tovani/corrections/kvchromaticitycorrection.h>
#include <tovani/corrections/kvradiometriccorrection.h>
#include <tovani/records/kvconfiguration.h>

#include <QCoreApplication>
#include <QDir>
#include <QPair>
#include <QVector>

namespace Tovani {

namespace Internal {

using Entries = QVector<QPair<short, double>>; // element index, factor

class KVPhotometricCorrectionFactorsPrivate
{
public:
    QWeakPointer<KVArchive> archive;
    // Holds one entry, or none when the archive has no chromaticity image; the indexes of all
    // later factors shift with it.
    QVector<double> overall;
    // The element index is kept with the factor because elements without an image are left out, so
    // a position here need not be the element's position in the configuration.
    Entries apertures;
    Entries accessories;
    QVector<QString> names;
    // What the factors were read from.
    SetStart start;

    short overallCount() const { return short(overall.size()); }
    short apertureCount() const { return short(apertures.size()); }
};

namespace {

constexpr Colorimeter::SensorId OverallSensor = Colorimeter::SensorId(1);

// load() and save() both take the mode from here, so a factor is written back under the mode it
// was read with.
Colorimeter::ColorimeterFactorMode modeOf(KVConfiguration const &configuration)
{
    return configuration.meterType() == 102 ? Colorimeter::FactorMode1 : Colorimeter::FactorMode0;
}

// Searches by element index, not by position. With images for apertures 0 and 2 only, index 2
// finds the second entry and index 1 gives cend().
Entries::const_iterator entryOf(Entries const &entries, short index)
{
    return std::find_if(entries.cbegin(), entries.cend(),
                        [index](auto const &e) { return e.first == index; });
}

} // namespace

} // namespace Internal

KVPhotometricCorrectionFactors::KVPhotometricCorrectionFactors(QSharedPointer<KVArchive> archive)
    : d(new Internal::KVPhotometricCorrectionFactorsPrivate)
{
    d->archive = archive;
    KVPhotometricCorrectionFactors::load();
}

KVPhotometricCorrectionFactors::~KVPhotometricCorrectionFactors() = default;

short KVPhotometricCorrectionFactors::factorCount() const
{
    return short(d->names.size());
}

QString KVPhotometricCorrectionFactors::factorName(short index) const
{
    return index >= 0 && index < d->names.size() ? d->names.at(index) : QString();
}

double KVPhotometricCorrectionFactors::photometricFactor(short index) const
{
    // At most one of the three lookups gives a position, since their index ranges do not overlap.
    // An index outside the list reads as the neutral factor 1.0.
    if (short const i = overallIndex(index); i >= 0)
        return d->overall.at(i);
    if (short const i = apertureIndex(index); i >= 0)
        return d->apertures.at(i).second;
    if (short const i = accessoryIndex(index); i >= 0)
        return d->accessories.at(i).second;
    return 1.0;
}

void KVPhotometricCorrectionFactors::setPhotometricFactor(short index, double factor)
{
    // Points into the list that owns the factor, so one comparison and one assignment serve all
    // three. It stays valid because no list is resized before the assignment.
    double *entry = nullptr;
    if (short const i = overallIndex(index); i >= 0)
        entry = &d->overall[i];
    else if (short const i = apertureIndex(index); i >= 0)
        entry = &d->apertures[i].second;
    else if (short const i = accessoryIndex(index); i >= 0)
        entry = &d->accessories[i].second;
    // A bad index, or a value that counts as equal to the held one, changes nothing and leaves the
    // mark alone.
    if (!entry || Internal::fuzzyEqual(*entry, factor))
        return;
    *entry = factor;
    setModified(true);
}

bool KVPhotometricCorrectionFactors::reset()
{
    // The setter skips factors that are already 1.0, so resetting a neutral set does not mark it
    // as modified.
    for (short i = 0; i < factorCount(); ++i)
        setPhotometricFactor(i, 1.0);
    return true;
}

short KVPhotometricCorrectionFactors::overallIndex(short index) const
{
    return index >= 0 && index < d->overallCount() ? index : short(-1);
}

short KVPhotometricCorrectionFactors::apertureIndex(short index) const
{
    short const first = d->overallCount();
    // Apertures follow the overall factor. With one overall factor and two apertures, indexes 1
    // and 2 give positions 0 and 1, and index 3 is the first accessory.
    return index >= first && index < first + d->apertureCount() ? short(index - first) : short(-1);
}

short KVPhotometricCorrectionFactors::accessoryIndex(short index) const
{
    short const first = short(d->overallCount() + d->apertureCount());
    return index >= first && index < first + d->accessories.size() ? short(index - first)
                                                                   : short(-1);
}

bool KVPhotometricCorrectionFactors::load()
{
    Internal::ArchiveHold const hold = Internal::holdArchive(d->archive);
    // Cleared before the checks below, so a failed load leaves an empty list and no mark.
    d->names.clear();
    d->overall.clear();
    d->apertures.clear();
    d->accessories.clear();
    d->start.clear();
    setModified(false);
    if (!hold.archive || !hold.configuration)
        return false;
    Colorimeter::ColorimeterFactorMode const mode = Internal::modeOf(*hold.configuration);
    if (hold.chromaticity) {
        // Each name is appended together with its factor, in the order overall, apertures,
        // accessories. The index methods rely on that order; a name without a factor would shift
        // all that follow.
        d->names.append(QStringLiteral("Overall"));
        d->overall.append(double(hold.chromaticity->overallFactor(Internal::OverallSensor)));
        d->start.took(QStringLiteral("kvchroma"), 0, hold.chromaticity->data());
    }
    auto const apertures = hold.configuration->apertures();
    for (short i = 0; i < apertures.size(); ++i) {
        if (auto const *image = hold.aperture(i)) {
            // A null configuration entry still gets an empty name, which keeps names and factors
            // in step.
            d->names.append(apertures.at(i) ? apertures.at(i)->name() : QString());
            d->apertures.append(qMakePair(i, image->absolutePhotometricIntensityFactor(mode)));
            d->start.took(QStringLiteral("kvape"), i, image->data());
        }
    }
    auto const accessories = hold.configuration->accessories();
    for (short i = 0; i < accessories.size(); ++i) {
        if (auto const *image = hold.accessory(i)) {
            d->names.append(accessories.at(i) ? accessories.at(i)->name() : QString());
            d->accessories.append(qMakePair(i, image->absolutePhotometricIntensityFactor(mode)));
            d->start.took(QStringLiteral("kvacc"), i, image->data());
        }
    }
    // True even if no image was found: unlike the dark and range sets, this one needs only the
    // archive and its configuration, and the list may be empty.
    return true;
}

bool KVPhotometricCorrectionFactors::readAfresh()
{
    return d->start.readAfresh(Internal::holdArchive(d->archive));
}

// As the chromaticity set saves: each changed image is written and, with a
// meter, copied and then uploaded; an image the meter did not take keeps its
// old value, and any failure keeps the modified mark and makes the result
// false. With a meter the edits are worked out against the images the set
// was read from.
Meter::CorrectionSaveOutcome KVPhotometricCorrectionFactors::save(QDir const &folder)
{
    Internal::ArchiveHold const live = Internal::holdArchive(d->archive);
    if (!live.archive || !live.configuration)
        return Meter::CorrectionSaveOutcome::failed();
    Internal::ArchiveHold const hold = d->start.copies(live);
    Colorimeter::ColorimeterFactorMode const mode = Internal::modeOf(*hold.configuration);
    Internal::FactorImages images(
        live,
        QCoreApplication::translate("Tovani::KVPhotometricCorrectionFactors",
                                    "the photometric correction factors"),
        &d->start);
    // Changes one image: `apply` changes it, the commit stores it.
    auto const write = [&](auto *image, QString const &extension, short index, auto apply) {
        // The old bytes must be read before apply() runs, as images.add() is given both the
        // changed image and its former content.
        QByteArray const before = image->data();
        apply();
        int const filePosition = extension == QLatin1String("kvchroma") ? -1 : index;
        images.add(*image, before, extension, index, filePosition);
    };

    // The list is empty if the set was loaded without a chromaticity image, and first() must not
    // be called on an empty vector.
    if (hold.chromaticity && !d->overall.isEmpty()) {
        // The image holds this factor as float, so the entry is narrowed before comparing.
        // Otherwise a value such as 1.1, which differs between float and double, could look like
        // an edit.
        float const entry = float(d->overall.first());
        if (!Internal::fuzzyEqualFloat(hold.chromaticity->overallFactor(Internal::OverallSensor),
                                       entry))
            write(hold.chromaticity, QStringLiteral("kvchroma"), 0,
                  [&] { hold.chromaticity->setOverallFactor(entry, Internal::OverallSensor); });
    }
    auto const elements = [&](int count, auto lookup, Internal::Entries const &entries,
                              QString const &extension, auto cast) {
        for (short i = 0; i < count; ++i) {
            auto *image = cast(lookup(i));
            // Skips an element that has no image now, had none when the set was loaded, or whose
            // factor has not changed. The order of the tests matters: the image and the entry are
            // used only after both are known to exist.
            auto const entry = Internal::entryOf(entries, i);
            if (!image || entry == entries.cend()
                || Internal::fuzzyEqual(image->absolutePhotometricIntensityFactor(mode),
                                        entry->second))
                continue;
            double const value = entry->second;
            write(image, extension, i,
                  [&] { image->setAbsolutePhotometricIntensityFactor(mode, value); });
        }
    };
    elements(
        hold.configuration->apertures().size(), [&](short i) { return hold.aperture(i); },
        d->apertures, QStringLiteral("kvape"), [](auto *p) { return p; });
    elements(
        hold.configuration->accessories().size(), [&](short i) { return hold.accessory(i); },
        d->accessories, QStringLiteral("kvacc"), [](auto *p) { return p; });
    // Runs even if no image was added, so that the outcome for nothing to save also comes from
    // FactorImages.
    Meter::CorrectionSaveOutcome const outcome = images.commit(folder);
    // A failure keeps the mark and the edited lists, so the save can be repeated.
    if (outcome)
        setModified(false);
    return outcome;
}

} // namespace Tovani
