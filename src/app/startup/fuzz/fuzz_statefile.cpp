// Reads outside bytes as a program's state file, from disk, as every program
// reads its state files at its start (StateFiles::readStateBytes over
// StateFile::read).
//
// The file read from disk gives what its contents read in memory give: the
// same verdict and the same bytes. Bytes that are read, composed into a file
// again, read back the same. The program's reader hands the part exactly
// those bytes and leaves the file where it is when the part takes them;
// a damaged file, or bytes the part refuses, are told with a sentence and
// the file is kept aside, unchanged, under a name of its own, so that the
// next save cannot write over it.
//
// Input: u8 flags (bit 0: the part refuses the bytes it gets), then the
// file's contents. Files of the magic number 0x5A7E0001 are read.

#include <startup/statefiles.h>

#include <core/statefile.h>

#include <testsupport/fuzzcheck.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace FuzzStateFile {

constexpr unsigned int magic = 0x5A7E0001;

QString const &folder()
{
    static QTemporaryDir *const dir = new QTemporaryDir;
    static QString const path = dir->path();
    return path;
}

bool writeFile(QString const &path, QByteArray const &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && file.write(bytes) == bytes.size() && file.flush();
}

QByteArray readFile(QString const &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The files in the folder besides nothing: emptied for each input.
QStringList filesIn(QDir const &dir)
{
    return dir.entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

void check(bool refuse, QByteArray const &contents)
{
    QDir dir(folder());
    for (QString const &name : filesIn(dir))
        dir.remove(name);
    QString const path = dir.filePath(QStringLiteral("part.data"));
    Testing::fuzzCheck(writeFile(path, contents), QStringLiteral("the input cannot be written"));

    QByteArray inMemory;
    QString memoryReason;
    Core::StateFile::Status const parsed
        = Core::StateFile::parse(contents, magic, &inMemory, &memoryReason);
    QByteArray fromDisk;
    QString diskReason;
    Core::StateFile::Status const read = Core::StateFile::read(path, magic, &fromDisk, &diskReason);
    Testing::fuzzCheck(parsed != Core::StateFile::Missing, QStringLiteral("contents missing"));
    Testing::fuzzCheck(read == parsed,
                       QStringLiteral("on disk %1, in memory %2").arg(read).arg(parsed));
    Testing::fuzzCheck(read != Core::StateFile::Read || fromDisk == inMemory,
                       QStringLiteral("other bytes from disk than in memory"));
    Testing::fuzzCheck(read != Core::StateFile::Damaged || !diskReason.isEmpty(),
                       QStringLiteral("damaged without a reason"));
    if (read == Core::StateFile::Read) {
        QByteArray again;
        Testing::fuzzCheck(
            Core::StateFile::parse(Core::StateFile::compose(magic, fromDisk), magic, &again)
                    == Core::StateFile::Read
                && again == fromDisk,
            QStringLiteral("composed again, read otherwise"));
    }

    Startup::StateFiles files;
    QByteArray handed;
    int calls = 0;
    QString const said = files.readStateBytes(path, magic, [&](QByteArray const &bytes) {
        ++calls;
        handed = bytes;
        return !refuse;
    });
    Testing::fuzzCheck(calls == (parsed == Core::StateFile::Read ? 1 : 0),
                       QStringLiteral("the part was handed bytes %1 times").arg(calls));
    Testing::fuzzCheck(calls == 0 || handed == inMemory,
                       QStringLiteral("the part was handed other bytes"));
    bool const taken = parsed == Core::StateFile::Read && !refuse;
    QStringList const left = filesIn(dir);
    if (taken) {
        Testing::fuzzCheck(said.isEmpty(), said);
        Testing::fuzzCheck(left == QStringList { QStringLiteral("part.data") }
                               && readFile(path) == contents,
                           QStringLiteral("a file taken was moved or changed"));
        return;
    }
    Testing::fuzzCheck(!said.isEmpty(), QStringLiteral("an unusable file not told"));
    Testing::fuzzCheck(left.size() == 1 && left.first() != QStringLiteral("part.data")
                           && left.first().startsWith(QStringLiteral("part.data"))
                           && left.first().contains(QStringLiteral(".damaged"))
                           && readFile(dir.filePath(left.first())) == contents,
                       QStringLiteral("an unusable file not kept aside as it was: %1")
                           .arg(left.join(QLatin1Char(' '))));
}

} // namespace FuzzStateFile

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    static int argc = 1;
    static char name[] = "fuzz_statefile";
    static char *argv[] = { name, nullptr };
    static QCoreApplication application(argc, argv);
    // Each file kept aside is logged: quiet.
    qInstallMessageHandler([](QtMsgType, QMessageLogContext const &, QString const &) {});
    FuzzStateFile::folder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(uint8_t const *data, size_t size)
{
    if (size == 0)
        return 0;
    QByteArray const contents(reinterpret_cast<char const *>(data) + 1, int(size - 1));
    FuzzStateFile::check(data[0] & 1, contents);
    return 0;
}
