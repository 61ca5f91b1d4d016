// Reads arbitrary bytes as the image files of the maker's meters: a
// configuration, reference tables, a firmware package or a data file, as
// they come or framed with the size word and end marker of the image they
// claim to be. Nothing may crash; a record that was read must be written
// back and read again to the same bytes.

#include <sondrel/kvcolorimeterfactory.h>

#include <meter/imeterconfiguration.h>
#include <meter/imeterdata.h>
#include <meter/imeterfirmwarepackage.h>
#include <meter/imeterreferencedata.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <cstdint>
#include <cstdlib>

namespace FuzzImageFiles {

constexpr int ConfigurationSize = 9216;
constexpr int ReferenceSize = 6144;
constexpr int PackageSize = 124928;

// Cuts or zero-pads the bytes to exactly size, then overwrites the front with the size and the
// last four bytes with the end marker, so input bytes at those places are lost.
QByteArray framed(QByteArray bytes, int size)
{
    bytes = bytes.left(size);
    bytes.append(QByteArray(size - bytes.size(), '\0'));
    // A size that fits 16 bits takes two bytes, a larger one four: 9216 becomes 00 24, while
    // 124928 becomes 00 E8 01 00.
    if (size <= 0xFFFF)
        qToLittleEndian(quint16(size), bytes.data());
    else
        qToLittleEndian(quint32(size), bytes.data());
    // Both of the last two words get the marker, so the image ends in CD AB CD AB.
    qToLittleEndian(quint16(0xABCD), bytes.data() + size - 2);
    qToLittleEndian(quint16(0xABCD), bytes.data() + size - 4);
    return bytes;
}

// A short write counts as a failure too.
bool writeFile(QString const &path, QByteArray const &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && file.write(bytes) == bytes.size();
}

// An unreadable file gives an empty array, which differs from any record that has data.
QByteArray contents(QString const &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace FuzzImageFiles

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace FuzzImageFiles;
    // Made once and shared by all runs in the process, so each run has to clear what the one
    // before left in it.
    static QTemporaryDir folder;
    if (!folder.isValid() || size == 0)
        return 0;
    KVColorimeterFactory factory;
    // The first byte steers the run and the rest is the file. Its low two bits pick the kind, 4
    // asks for framing and 8 is handed to saveConfiguration: 12 means a framed configuration saved
    // with that flag set.
    int const choice = data[0];
    QByteArray bytes(reinterpret_cast<const char *>(data) + 1, int(size) - 1);
    QString const input = QDir(folder.path()).filePath(QStringLiteral("input"));
    QDir output(QDir(folder.path()).filePath(QStringLiteral("output")));
    // The checks below count the folders found here, so leftovers of an earlier run would make
    // them abort wrongly.
    output.removeRecursively();
    QDir().mkpath(output.path());

    switch (choice % 4) {
    case 0: {
        if (choice & 4)
            bytes = framed(bytes, ConfigurationSize);
        // Failing to write the input says nothing about the loaders, so the run ends without an
        // abort.
        if (!writeFile(input, bytes))
            return 0;
        QList<QSharedPointer<Meter::IMeterData>> list;
        auto const configuration = factory.loadConfiguration("KV-510", list, input);
        if (!list.isEmpty())
            std::abort();
        // Null means the bytes were refused, which is a proper outcome. The getters are called
        // only to run their code on odd data.
        if (configuration) {
            (void)configuration->modelNumber();
            (void)configuration->serialNumber();
            (void)configuration->meterType();
            // A refused save is accepted here, whereas the reference and package cases abort on
            // it.
            if (!factory.saveConfiguration(configuration, output, list, choice & 8))
                break;
            QByteArray const again = configuration->data();
            QStringList const written = QDir(output).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
            if (written.size() != 1)
                std::abort();
            // The one folder written also names the file inside it: a folder X must hold
            // X.kvconfig.
            QDir const instrument(output.filePath(written.first()));
            QString const file = instrument.filePath(written.first() + QStringLiteral(".kvconfig"));
            if (contents(file) != again)
                std::abort();
        }
        break;
    }
    case 1:
    case 3: {
        if (choice & 4)
            bytes = framed(bytes, ReferenceSize);
        if (!writeFile(input, bytes))
            return 0;
        // Two ways into the same check: 1 loads the tables directly, 3 goes through loadData,
        // where a record of another type casts to null and is skipped.
        auto const reference = (choice % 4) == 1
            ? factory.loadReferenceData("KV-510", input)
            : factory.loadData(2, "KV-510", input).dynamicCast<Meter::IMeterReferenceData>();
        if (reference && !reference->isEmpty()) {
            if (!factory.saveReferenceData(reference, output))
                std::abort();
            QStringList const written = QDir(output).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
            if (written.size() != 1)
                std::abort();
            QString const file = QDir(output.filePath(written.first()))
                                     .filePath(written.first() + QStringLiteral(".kvtables"));
            // Reads the saved file, not the input, so the comparison covers both the writing and
            // the reading.
            auto const again = factory.loadReferenceData("KV-510", file);
            if (!again || again->data() != reference->data())
                std::abort();
        }
        break;
    }
    case 2: {
        if (choice & 4)
            bytes = framed(bytes, PackageSize);
        if (!writeFile(input, bytes))
            return 0;
        auto const package = factory.loadFirmware(input);
        if (package) {
            (void)package->majorVersion();
            (void)package->minorVersion();
            (void)package->revision();
            (void)package->description();
            (void)package->isEncrypted();
            // Saved under a fixed name straight in the output folder, so no folder has to be
            // looked up as in the other cases.
            QString const copy = output.filePath(QStringLiteral("copy.kvos"));
            if (!factory.saveFirmware(package, copy))
                std::abort();
            auto const again = factory.loadFirmware(copy);
            if (!again || again->data() != package->data())
                std::abort();
        }
        break;
    }
    }
    return 0;
}
