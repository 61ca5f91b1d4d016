#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

class QIODevice;

namespace Core {

// Writes a file whole or not at all. The data goes to a temporary file beside
// the target; commit() flushes it, checks every result and only then renames
// it over the target. A full disk, a file-size limit or a target that cannot
// be replaced leaves the previous file byte for byte as it was, and the
// reason is kept in errorString().
//
// QSaveFile alone is not enough: in Qt 5 its commit() can report success
// although the last buffered write fell short, so the buffer is flushed and
// checked here before the commit.
class AtomicFile
{
public:
    explicit AtomicFile(QString const &path);
    // Discards what was written unless commit() succeeded.
    ~AtomicFile();

    AtomicFile(AtomicFile const &) = delete;
    AtomicFile &operator=(AtomicFile const &) = delete;

    bool open();
    // The device to write to; null before open().
    QIODevice *device() const;
    // Appends bytes; false (and the file is then bound to fail) when they
    // could not all be written.
    bool write(QByteArray const &bytes);
    // Flushes, checks and renames over the target. False with a reason when
    // anything failed; the previous file is then untouched.
    bool commit();
    // For writers that write through device() and saw a write fall short:
    // keeps the reason the system gives for it (errorString()), and commit()
    // then fails.
    void setWriteFailed();
    // Gives up: the temporary file is removed, the target untouched.
    void cancel();

    QString const &path() const;
    QString errorString() const;

private:
    class Private;
    std::unique_ptr<Private> d;
};

// Replaces the file at path by bytes, whole or not at all; false with the
// reason in *errorString when it could not.
bool writeFileAtomically(QString const &path, QByteArray const &bytes,
                         QString *errorString = nullptr);

} // namespace Core
