// Opens outside bytes as a loose backup folder: a configuration file and
// the companion images beside it, found by name (older or newer extensions,
// positions in the names). The folder is written from the input, then
// opened; the archive takes what it can read, names what it cannot, and
// nothing may crash or read out of bounds. An archive that opened lists
// what it took, writes it into another folder, and that folder opens again
// to the same configuration and correction images.
//
// Input: u8 flags (bit 0: newer extensions, bit 1: the serial number's
// stem holds a dot), then files, each
//   u8 kind (archive kind 0-8; any other value ends the list),
//   u8 position (0xFF: none), u16 size (LE),
//   u8 patch count, then per patch u16 offset (LE), u8 length, the bytes
// The file is `size` zero bytes with the patches laid over it.

#include <tovani/archive/kvarchive.h>
#include <tovani/archive/kvarchiveitems.h>

#include <colorimeter/ichromaticitycorrection.h>
#include <colorimeter/icolorimeterconfiguration.h>
#include <colorimeter/icolorimeterreferencedata.h>
#include <colorimeter/iradiometriccorrection.h>
#include <colorimeter/isystemcorrection.h>
#include <colorimeter/iwavelengthcorrection.h>

#include <testsupport/fuzzcheck.h>
#include <testsupport/fuzzinput.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace FuzzUnpackedArchive {

using Input = Testing::FuzzInput;

QDir const &folder()
{
    static QTemporaryDir *const dir = new QTemporaryDir;
    static QDir const path(dir->path());
    return path;
}

QDir const &savedFolder()
{
    static QTemporaryDir *const dir = new QTemporaryDir;
    static QDir const path(dir->path());
    return path;
}

void clearFolder(QDir dir)
{
    for (QString const &name : dir.entryList(QDir::Files | QDir::Hidden))
        dir.remove(name);
}

// The images an archive holds, by a name of their own.
QMap<QString, QByteArray> images(Tovani::KVArchive const &archive)
{
    QMap<QString, QByteArray> found;
    auto const configuration = archive.configuration();
    if (configuration)
        found.insert(QStringLiteral("configuration"), configuration->data());
    if (auto const system = archive.systemCorrection())
        found.insert(QStringLiteral("system"), system->data());
    if (auto const chromaticity = archive.chromaticityCorrection())
        found.insert(QStringLiteral("chromaticity"), chromaticity->data());
    if (auto const wavelength = archive.wavelengthCorrection(0))
        found.insert(QStringLiteral("wavelength"), wavelength->data());
    if (auto const reference = archive.referenceData())
        found.insert(QStringLiteral("reference"), reference->data());
    if (auto const lookup = archive.lookupData())
        found.insert(QStringLiteral("lookup"), lookup->data());
    for (short i = 0; i < 64; ++i) {
        if (auto const correction = archive.accessoryRadiometricCorrection(i))
            found.insert(QStringLiteral("accessory%1").arg(i), correction->data());
        if (auto const correction = archive.apertureRadiometricCorrection(i))
            found.insert(QStringLiteral("aperture%1").arg(i), correction->data());
    }
    return found;
}

QSharedPointer<Tovani::KVArchive> newArchive()
{
    return (new Tovani::KVArchive)->sharedSelf().dynamicCast<Tovani::KVArchive>();
}

// What the archive took, written into another folder and opened from there.
void checkWrittenBack(Tovani::KVArchive &archive)
{
    clearFolder(savedFolder());
    Testing::fuzzCheck(archive.save(savedFolder().path(), false), archive.errorString());
    QStringList const written = savedFolder().entryList(QDir::Files);
    QString configuration;
    for (QString const &name : written) {
        if (name.endsWith(QLatin1Char('.')
                          + QLatin1String(Tovani::archiveExtensions[Tovani::ArchiveNewSet]
                                                                   [Tovani::ArchiveConfiguration])))
            configuration = savedFolder().filePath(name);
    }
    QSharedPointer<Tovani::KVArchive> const again = newArchive();
    Testing::fuzzCheck(!configuration.isEmpty() && again->open(configuration),
                       QStringLiteral("the archive written opens: ") + again->errorString());
    Testing::fuzzCheck(images(*again) == images(archive),
                       QStringLiteral("the archive written holds the images taken"));
}

} // namespace FuzzUnpackedArchive

extern "C" int LLVMFuzzerTestOneInput(uint8_t const *data, size_t size)
{
    using namespace FuzzUnpackedArchive;
    static int argc = 1;
    static char name[] = "fuzz_unpackedarchive";
    static char *argv[] = { name, nullptr };
    static QCoreApplication const application(argc, argv);

    Input input(data, size);
    int const flags = qMax(input.byte(), 0);
    int const set = (flags & 1) ? Tovani::ArchiveNewSet : Tovani::ArchiveOldSet;
    QString const base = (flags & 2) ? QStringLiteral("510SN.42") : QStringLiteral("510SIM00001");

    clearFolder(folder());
    QString configuration;
    for (int files = 0; files < 32; ++files) {
        int const kind = input.byte();
        if (kind < 0 || kind >= Tovani::ArchiveKindCount)
            break;
        int const position = input.byte();
        int const low = input.byte();
        int const high = input.byte();
        if (position < 0 || low < 0 || high < 0)
            break;
        QByteArray image(low | (high << 8), '\0');
        int const patches = qMax(input.byte(), 0);
        for (int p = 0; p < patches; ++p) {
            int const offsetLow = input.byte();
            int const offsetHigh = input.byte();
            QByteArray const patch = input.bytes(input.byte());
            int const offset = qMax(offsetLow, 0) | (qMax(offsetHigh, 0) << 8);
            for (int i = 0; i < patch.size() && offset + i < image.size(); ++i)
                image[offset + i] = patch.at(i);
        }
        QString const fileName
            = Tovani::archiveItemName(base, QLatin1String(Tovani::archiveExtensions[set][kind]),
                                      position == 0xFF ? -1 : position);
        QFile file(folder().filePath(fileName));
        if (!file.open(QIODevice::WriteOnly) || file.write(image) != image.size())
            std::abort();
        if (kind == Tovani::ArchiveConfiguration)
            configuration = file.fileName();
    }
    if (configuration.isEmpty())
        return 0;

    QSharedPointer<Tovani::KVArchive> const archive = newArchive();
    if (archive->open(configuration)) {
        Testing::fuzzCheck(!archive->openedItems().isEmpty() && archive->configuration(),
                           QStringLiteral("an opened archive lists what it took"));
        checkWrittenBack(*archive);
    }
    (void)archive->errorString();
    return 0;
}
