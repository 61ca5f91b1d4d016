#pragma once

#include <corvane/serialization/streamedvariantmap.h>

#include <QDataStream>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <atomic>
#include <functional>
#include <memory>

namespace Pexaro {

// One workspace archive (a zip file), opened lazily, with one entry open at
// a time. Every entry starts with a 32-bit big-endian magic number and a
// 32-bit version, followed by its body in a data stream of version 12.
//
// Writing goes through Core::AtomicFile: commit() (or the destructor)
// completes the zip and puts it in place only when every byte was written
// and flushed, so a failed save leaves an old archive as it was and no
// temporary file behind.
//
// Reading works on the archive's bytes in memory: given with setArchiveData(),
// or read from the file at the first open (regular files only, at most
// maximumArchiveSize() bytes), so a zip that makes the reader seek and read a
// few bytes at a time costs no system call per read. Each entry is inflated
// whole into memory first, refusing one whose size (announced or actual)
// exceeds the entry size limit and one whose checksum does not match; the
// body is then read through readVariantMap(), which checks the bytes before
// the data stream builds anything. A cancel flag, when set, stops the
// inflating between blocks.
class ZipDataSerializer
{
public:
    explicit ZipDataSerializer(QString const &zipFileName);
    ~ZipDataSerializer();

    ZipDataSerializer(ZipDataSerializer const &) = delete;
    ZipDataSerializer &operator=(ZipDataSerializer const &) = delete;

    QString zipFileName() const;
    void setZipFileName(QString const &zipFileName);

    // Reads from these bytes instead of the file; an empty array goes back
    // to the file.
    void setArchiveData(QByteArray const &archive);
    // The largest entry read from now on, inflated; maximumEntrySize() at
    // first.
    void setEntrySizeLimit(qint64 bytes);
    // Reading stops with the failure Cancelled once the flag is set; null
    // for none. The flag must outlive the reading.
    void setCancelFlag(std::atomic<bool> const *cancel);

    // The whole file at `fileName` when it is a regular file of at most
    // `limit` bytes; false with the reason otherwise (a pipe or a device
    // is not waited on).
    static bool readArchiveFile(QString const &fileName, qint64 limit, QByteArray *bytes,
                                QString *errorString);

    // Starts the archive anew when it is not open for writing, adds the
    // entry (deflate, default level, raw, window bits -15, memory level 8,
    // no password) and writes its header. False when the archive or the
    // entry cannot be created.
    bool openForWriting(QString const &entryName, int magic, int version);
    // Opens the archive for reading when it is not, reads the named entry
    // and checks its header. False for a missing or unreadable archive or
    // entry, an entry too large or damaged, another magic number or a
    // version outside [minimumVersion, maximumVersion].
    bool openForReading(QString const &entryName, int magic, int minimumVersion,
                        int maximumVersion);

    // The stream of the open entry's body.
    QDataStream &stream();
    // The version of the entry opened last (0 before).
    int version() const;

    // Reads the body of the open entry as one map, checking its bytes as it
    // goes; lists of nothing but numbers come packed (see
    // Application::readVariantMap). False, with `map` empty, for bytes that
    // are not one complete map.
    bool readVariantMap(QVariantMap &map);
    // One list of an entry's map handed to its user while the map is read
    // (see Application::StreamedVariantMap), on the reading thread.
    struct ListReading
    {
        // The keys that lead to the list, its own last.
        QStringList path;
        // Takes what it needs of the list while the entry is still being
        // inflated; the rest of the map is read when it returns.
        std::function<void(Application::StreamedVariantMap &stream)> take;
        // After the reading: whether what `take` was handed is the map's
        // list (HandedOut), the map holding an empty list there; anything
        // else leaves `take`'s work unused: with NoList the map is the
        // whole map, with Overridden it is to be read again without this.
        Application::StreamedVariantMap::Outcome outcome = Application::StreamedVariantMap::NoList;
    };

    // openForReading() and readVariantMap() in one, with the same outcome:
    // the map is read on a second thread while the entry is inflated, each
    // block once it is there; with `list`, that list is handed out as it
    // comes.
    bool readEntryVariantMap(QString const &entryName, int magic, int minimumVersion,
                             int maximumVersion, QVariantMap &map, ListReading *list = nullptr);
    // Writes one map as the body of the open entry.
    bool writeVariantMap(QVariantMap const &map);

    // Completes a written archive and puts it in place; false, leaving the
    // target untouched and no temporary file, when anything failed.
    bool commit();
    // Why the last operation failed.
    QString errorString() const;
    // What kind of failure the last openForReading() met: the archive
    // could not be opened, the entry is missing, damaged (unreadable,
    // too large, bad checksum, not one map), of another kind (magic) or of
    // a version not read here, or the reading was cancelled.
    enum Failure { None, NoArchive, Missing, Damaged, OtherKind, OtherVersion, Cancelled };
    Failure failure() const;
    // The version the entry opened last carries, also one refused as
    // OtherVersion (0 when none could be read).
    int storedVersion() const;

    // The largest entry that is read by default, inflated.
    static qint64 maximumEntrySize();
    // The largest archive file that is read.
    static qint64 maximumArchiveSize();

private:
    // openForReading(); with `map`, the body is also read into it while the
    // entry is inflated (`list` handed out meanwhile), and `mapRead` tells
    // whether that gave the map (it does not for an entry that turns out to
    // differ from its announced size, nor for bytes that are not one map).
    bool openEntry(QString const &entryName, int magic, int minimumVersion, int maximumVersion,
                   QVariantMap *map, bool *mapRead, ListReading *list = nullptr);

    class Private;
    std::unique_ptr<Private> d;
};

} // namespace Pexaro
