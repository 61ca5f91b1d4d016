// Opens loose backup files the way the recovery pane takes the files
// dropped on it: a list of paths (files, folders, paths that do not exist)
// for the list form of the archive's open, twice on one archive. The files
// are written from the input into two folders and a subfolder named like
// an archive, with the names of two meters, in both extension sets and
// with suffixes that only look like the ones the archive reads.
//
// An open reports true exactly when it lists what it took. What it lists
// comes from one folder, beside the configuration it read. An open that
// takes nothing leaves every record the archive held as it was. An open
// that takes another meter's configuration keeps nothing of the meter held
// before: an archive never mixes two meters. Nothing may crash, read out
// of bounds or descend without end.
//
// Input: u8 flags (bit 0: the newer extension set, bit 1: a serial stem
// with a dot), then files, each
//   u8 kind (archive kind 0-8; any other value ends the list),
//   u8 place (bits 0-1: folder, bit 2: the other meter's name, bit 3: the
//     other extension set, bits 4-5: the suffix as it is, in capitals,
//     with "2" after it, with ".bak" after it),
//   u8 position (0xFF: none), u16 size (LE),
//   u8 patch count, then per patch u16 offset (LE), u8 length, the bytes
// (the file is `size` zero bytes with the patches laid over it), then two
// lists of paths, each a count and one byte per path: a file by its number,
// else a folder or a path that does not exist.

#include <colorimeter/icolorimeterconfiguration.h>
#include <tovani/archive/kvarchive.h>
#include <tovani/archive/kvarchiveitems.h>

#include <testsupport/fuzzinput.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace FuzzLooseArchive {

using Input = Testing::FuzzInput;

void check(bool condition)
{
    if (!condition)
        std::abort();
}

// The folders the files go to: a drop folder, another one, and a folder
// inside the drop folder whose name ends like an archive file's.
QStringList const &folders()
{
    static QTemporaryDir *const root = new QTemporaryDir;
    static QStringList const list = [] {
        QStringList paths { root->filePath(QStringLiteral("drop")),
                            root->filePath(QStringLiteral("other")),
                            root->filePath(QStringLiteral("drop/sub.archive")) };
        for (QString const &path : paths)
            QDir().mkpath(path);
        return paths;
    }();
    return list;
}

void clearFolders()
{
    for (QString const &path : folders()) {
        QDir dir(path);
        for (QString const &name : dir.entryList(QDir::Files | QDir::Hidden))
            dir.remove(name);
    }
}

// The records an archive holds, to tell whether an open changed them. The
// shared pointers keep them alive, so that no new record can take the place
// of one that was let go.
struct Held
{
    explicit Held(Tovani::KVArchive const &archive)
        : configuration(archive.configuration())
        , setup(archive.setup())
        , system(archive.systemCorrection())
        , chromaticity(archive.chromaticityCorrection())
        , wavelength(archive.wavelengthCorrection(0))
        , reference(archive.referenceData())
        , lookup(archive.lookupData())
        , aperture(archive.apertureRadiometricCorrection(0))
        , accessory(archive.accessoryRadiometricCorrection(0))
    { }

    // The records beside the configuration.
    QList<void const *> others() const
    {
        return { setup.data(),     system.data(), chromaticity.data(), wavelength.data(),
                 reference.data(), lookup.data(), aperture.data(),     accessory.data() };
    }

    QSharedPointer<Colorimeter::IColorimeterConfiguration> configuration;
    QSharedPointer<Colorimeter::IColorimeterSetup> setup;
    QSharedPointer<Colorimeter::ISystemCorrection> system;
    QSharedPointer<Colorimeter::IChromaticityCorrection> chromaticity;
    QSharedPointer<Colorimeter::IWavelengthCorrection> wavelength;
    QSharedPointer<Colorimeter::IColorimeterReferenceData> reference;
    QSharedPointer<Colorimeter::IColorimeterLookupData> lookup;
    QSharedPointer<Colorimeter::IApertureRadiometricCorrection> aperture;
    QSharedPointer<Colorimeter::IAccessoryRadiometricCorrection> accessory;
};

QString meterOf(Tovani::KVArchive const &archive)
{
    auto const configuration = archive.configuration();
    if (!configuration)
        return QString();
    return QString::number(configuration->modelNumber()) + QLatin1Char('/')
        + QString::fromLatin1(configuration->serialNumber().split('\0').value(0));
}

void openAndCheck(Tovani::KVArchive &archive, QStringList const &paths)
{
    Held const before(archive);
    QString const meterBefore = meterOf(archive);
    bool const opened = archive.open(paths);
    QList<Meter::MeterArchiveItemPtr> const items = archive.openedItems();
    check(opened == !items.isEmpty());
    Held const after(archive);
    if (!opened) {
        check(after.configuration == before.configuration);
        check(after.others() == before.others());
        return;
    }
    check(after.configuration != nullptr);
    // Everything listed lies beside the configuration, in one folder.
    bool beside = false;
    for (QString const &folder : folders()) {
        bool all = true;
        for (Meter::MeterArchiveItemPtr const &item : items)
            all = all && QFileInfo::exists(QDir(folder).filePath(item->fileName));
        beside = beside || all;
    }
    check(beside || archive.isPacked());
    if (meterOf(archive) != meterBefore) {
        QList<void const *> const earlier = before.others();
        QList<void const *> const now = after.others();
        for (int i = 0; i < now.size(); ++i)
            check(!now.at(i) || now.at(i) != earlier.at(i));
    }
}

QStringList pathList(Input &input, QStringList const &files)
{
    QStringList paths;
    int const count = qMax(input.byte(), 0) % 8;
    for (int i = 0; i < count; ++i) {
        int const choice = input.byte();
        if (choice < 0)
            break;
        int const pick = choice % (files.size() + 4);
        if (pick < files.size())
            paths << files.at(pick);
        else if (pick - files.size() < folders().size())
            paths << folders().at(pick - files.size());
        else
            paths << QDir(folders().at(0)).filePath(QStringLiteral("missing.kvconfig"));
    }
    return paths;
}

} // namespace FuzzLooseArchive

extern "C" int LLVMFuzzerTestOneInput(uint8_t const *data, size_t size)
{
    using namespace FuzzLooseArchive;
    static int argc = 1;
    static char name[] = "fuzz_loosearchive";
    static char *argv[] = { name, nullptr };
    static QCoreApplication const application(argc, argv);

    Input input(data, size);
    int const flags = qMax(input.byte(), 0);
    int const set = (flags & 1) ? Tovani::ArchiveNewSet : Tovani::ArchiveOldSet;
    QString const stem = (flags & 2) ? QStringLiteral("510SN.42") : QStringLiteral("510SIM00001");
    QString const otherStem = QStringLiteral("610SIM00002");

    clearFolders();
    QStringList files;
    for (int count = 0; count < 24; ++count) {
        int const kind = input.byte();
        if (kind < 0 || kind >= Tovani::ArchiveKindCount)
            break;
        int const place = input.byte();
        int const position = input.byte();
        int const low = input.byte();
        int const high = input.byte();
        if (place < 0 || position < 0 || low < 0 || high < 0)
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
        int const fileSet = (place & 8) ? 1 - set : set;
        QString extension = QLatin1String(Tovani::archiveExtensions[fileSet][kind]);
        QString fileName = Tovani::archiveItemName((place & 4) ? otherStem : stem, extension,
                                                   position == 0xFF ? -1 : position);
        switch ((place >> 4) & 3) {
        case 1:
            fileName = QFileInfo(fileName).completeBaseName() + QLatin1Char('.')
                + QFileInfo(fileName).suffix().toUpper();
            break;
        case 2:
            fileName += QLatin1Char('2');
            break;
        case 3:
            fileName += QStringLiteral(".bak");
            break;
        default:
            break;
        }
        QFile file(QDir(folders().at((place & 3) % folders().size())).filePath(fileName));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || file.write(image) != image.size())
            std::abort();
        files << file.fileName();
    }

    QSharedPointer<Tovani::KVArchive> const archive
        = (new Tovani::KVArchive)->sharedSelf().dynamicCast<Tovani::KVArchive>();
    openAndCheck(*archive, pathList(input, files));
    openAndCheck(*archive, pathList(input, files));
    (void)archive->errorString();
    return 0;
}
