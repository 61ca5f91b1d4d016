// Opens arbitrary bytes as a packed meter archive from a file in a temporary
// folder, then writes whatever was accepted back as item files. Nothing may
// crash, and no file may appear outside the output folder.

#include <tovani/kvarchive.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const *data, size_t size)
{
    static QTemporaryDir root;
    static QString const input = root.filePath(QStringLiteral("in/610SN42.archive"));
    static QString const output = root.filePath(QStringLiteral("out"));
    static bool const prepared = QDir().mkpath(root.filePath(QStringLiteral("in")));
    if (!root.isValid() || !prepared)
        std::abort();

    {
        QFile file(input);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        file.write(reinterpret_cast<char const *>(data), qint64(size));
    }

    QSharedPointer<Tovani::KVArchive> archive
        = (new Tovani::KVArchive)->sharedSelf().dynamicCast<Tovani::KVArchive>();
    if (archive->open(input)) {
        QDir().mkpath(output);
        archive->save(output, false);
        archive->save(output, true);
        QDir(output).removeRecursively();
    }
    archive->open(root.filePath(QStringLiteral("in")));

    QStringList const top
        = QDir(root.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    if (top != QStringList { QStringLiteral("in") })
        std::abort();
    return 0;
}
