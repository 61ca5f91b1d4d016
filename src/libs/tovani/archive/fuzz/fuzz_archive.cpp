// Opens arbitrary bytes as a packed meter archive, in memory: the zip reader,
// the records and the six correction-factor sets built over what was
// accepted. The sets are read, edited, reset and saved (a detached archive
// reaches no meter: a save writes into the images it holds, succeeds, clears
// the modified mark and writes no file); the archive is saved packed into
// memory and must open again with the same images, each byte for byte. The
// same bytes in a file of the same name, opened through its path as a
// chosen archive is, open exactly when they open in memory, with the same
// images.

#include <tovani/archive/internal/kvarchiveprivate.h>
#include <tovani/archive/kvarchive.h>

#include <colorimeter/icolorimeterconfiguration.h>
#include <colorimeter/icolorimetersetup.h>
#include <colorimeter/icorrectionfactors.h>
#include <colorimeter/iradiometriccorrection.h>
#include <colorimeter/isystemcorrection.h>
#include <meter/imetercorrectionfactors.h>

#include <spectrane/colorimetry/tristimulus.h>

#include <testsupport/fuzzcheck.h>

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace FuzzArchive {

using Tovani::KVArchive;
using Tovani::Internal::KVArchivePrivate;

QSharedPointer<KVArchive> newArchive()
{
    return (new KVArchive)->sharedSelf().dynamicCast<KVArchive>();
}

// A folder no set may write into: a set saved on a detached archive writes
// no file, so the folder never comes to exist.
QDir const nowhere(QStringLiteral("/nonexistent/fuzz-archive-sets"));

void exerciseSets(KVArchive &archive, int seed)
{
    for (auto const &set : archive.correctionFactorsList()) {
        if (!set)
            std::abort();
        if (auto *p = dynamic_cast<Colorimeter::IPhotometricCorrectionFactors *>(set.data())) {
            for (short i = -1; i <= p->factorCount(); ++i) {
                (void)p->factorName(i);
                p->setPhotometricFactor(i, p->photometricFactor(i) * (1 + seed % 3));
            }
        } else if (auto *c
                   = dynamic_cast<Colorimeter::IChromaticityCorrectionFactors *>(set.data())) {
            for (short i = -1; i <= c->factorCount(); ++i)
                c->setChromaticityFactor(i, Spectrane::XYZ(0.5 + seed % 5));
        } else if (auto *r = dynamic_cast<Colorimeter::IRangeCorrectionFactors *>(set.data())) {
            for (short range = -1; range <= r->rangeCount(); ++range)
                r->setRangeFactor(range, r->filterType(range), short(seed % 3),
                                  r->rangeFactor(range, Colorimeter::FilterType(0), 0) + 1);
        } else if (auto *d = dynamic_cast<Colorimeter::IDarkCorrectionFactors *>(set.data())) {
            for (short range = -1; range <= d->rangeCount(); ++range)
                d->setDarkFactor(range, d->filterType(range), short(seed % 3), seed * 977);
        } else if (auto *e
                   = dynamic_cast<Colorimeter::IExposureLinearityCorrectionFactors *>(set.data())) {
            for (int zone = -1; zone <= e->zoneCount(); ++zone)
                e->setExposureLinearityFactor(zone, e->exposure(zone) + seed);
        } else if (auto *t = dynamic_cast<Colorimeter::ITemperatureLinearityCorrectionFactors *>(
                       set.data())) {
            for (int zone = -1; zone <= t->zoneCount(); ++zone)
                t->setTemperatureLinearityFactor(zone, t->temperature(zone) - seed);
        }
        // The held images take the edits: the save succeeds, the mark goes and
        // nothing reaches the disk.
        if (!set->save(nowhere) || set->isModified() || nowhere.exists())
            std::abort();
        set->reset();
        set->load();
    }
}

// Every image an archive holds, by the name it saves it under.
QMap<QString, QByteArray> heldImages(KVArchive &archive)
{
    QMap<QString, QByteArray> images;
    KVArchivePrivate const *d = KVArchivePrivate::of(&archive);
    if (!archive.configuration())
        return images;
    images.insert(QStringLiteral("configuration"), archive.configuration()->data());
    if (archive.setup())
        images.insert(QStringLiteral("setup"), archive.setup()->data());
    d->forEachImage(
        KVArchivePrivate::baseName(*archive.configuration()),
        [&images](QString const &name, QByteArray const &bytes) { images.insert(name, bytes); });
    return images;
}

// The names of two sets of images that differ, or one of them alone.
QString differences(QMap<QString, QByteArray> const &a, QMap<QString, QByteArray> const &b)
{
    QStringList names;
    for (auto it = a.cbegin(); it != a.cend(); ++it)
        if (b.value(it.key()) != it.value())
            names << it.key();
    for (auto it = b.cbegin(); it != b.cend(); ++it)
        if (!a.contains(it.key()))
            names << it.key();
    return names.join(QStringLiteral(", "));
}

// The bytes written to a file and opened through its path: opened exactly
// when `opened` (the archive of the same bytes in memory, or null), with
// the same images and as many items.
void checkFromPath(QByteArray const &bytes, QSharedPointer<KVArchive> const &opened)
{
    static QTemporaryDir *const folder = new QTemporaryDir;
    QString const path = folder->filePath(QStringLiteral("610SN42.archive"));
    {
        QFile file(path);
        Testing::fuzzCheck(file.open(QIODevice::WriteOnly | QIODevice::Truncate)
                               && file.write(bytes) == bytes.size(),
                           QStringLiteral("the input cannot be written"));
    }
    QSharedPointer<KVArchive> const fromPath = newArchive();
    bool const taken = KVArchivePrivate::of(fromPath.data())->openPackedArchive(path);
    Testing::fuzzCheck(
        taken == bool(opened),
        QStringLiteral("opened from the path %1, from memory %2").arg(taken).arg(bool(opened)));
    if (!taken)
        return;
    QString const other = differences(heldImages(*fromPath), heldImages(*opened));
    Testing::fuzzCheck(
        other.isEmpty() && fromPath->openedItems().size() == opened->openedItems().size(),
        QStringLiteral("other images from the path than from memory: %1").arg(other));
}

} // namespace FuzzArchive

extern "C" int LLVMFuzzerTestOneInput(uint8_t const *data, size_t size)
{
    using namespace FuzzArchive;
    QByteArray bytes(reinterpret_cast<char const *>(data), int(size));
    QBuffer input(&bytes);
    input.open(QIODevice::ReadOnly);

    QSharedPointer<KVArchive> const archive = newArchive();
    KVArchivePrivate *d = KVArchivePrivate::of(archive.data());
    bool const opened = d->openPackedDevice(&input, QStringLiteral("610SN42.archive"));
    checkFromPath(bytes, opened ? archive : QSharedPointer<KVArchive>());
    if (!opened)
        return 0;
    exerciseSets(*archive, size % 7);

    // What was accepted, saved into memory, opens again with the same images.
    QByteArray saved;
    QBuffer output(&saved);
    output.open(QIODevice::WriteOnly);
    if (!d->savePackedDevice(&output))
        std::abort();
    output.close();
    output.open(QIODevice::ReadOnly);
    QSharedPointer<KVArchive> const reopened = newArchive();
    QString const name = KVArchivePrivate::baseName(*archive->configuration()) + ".archive";
    if (!KVArchivePrivate::of(reopened.data())->openPackedDevice(&output, name))
        std::abort();
    // Every image, byte for byte, as the archive held it when it saved.
    QString const other = differences(heldImages(*reopened), heldImages(*archive));
    Testing::fuzzCheck(other.isEmpty()
                           && reopened->openedItems().size() == archive->openedItems().size(),
                       QStringLiteral("the saved archive opens with other images: %1").arg(other));
    return 0;
}
