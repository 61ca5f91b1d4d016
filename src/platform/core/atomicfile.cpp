#include "atomicfile.h"

#include <QFileInfo>
#include <QSaveFile>

namespace Core {

namespace {

// Qt keeps the system's reason for a failed write only when nothing at all
// could be written: a write that stops part-way (a full disk, the file-size
// limit) leaves "Unknown error", or no error at all. One more byte at the
// end of the temporary file, which is dropped anyway, then fails at once and
// brings the reason the system gives.
QString atomicFileWriteFailure(QSaveFile &file)
{
    QString const unknown = QFile().errorString();
    QString const reason = file.errorString();
    if (file.error() != QFileDevice::NoError && !reason.isEmpty() && reason != unknown)
        return reason;
    QFile probe;
    char const zero = 0;
    if (file.handle() >= 0
        && probe.open(file.handle(), QIODevice::WriteOnly | QIODevice::Unbuffered,
                      QFileDevice::DontCloseHandle)
        && probe.seek(probe.size()) && probe.write(&zero, 1) != 1
        && probe.error() != QFileDevice::NoError && !probe.errorString().isEmpty())
        return probe.errorString();
    return reason;
}

} // namespace

class AtomicFile::Private
{
public:
    QString path;
    std::unique_ptr<QSaveFile> file;
    QString error;
    bool failed = false;

    void fail(QString const &reason)
    {
        if (!failed)
            error = reason;
        failed = true;
    }
};

AtomicFile::AtomicFile(QString const &path)
    : d(new Private)
{
    d->path = path;
}

AtomicFile::~AtomicFile()
{
    cancel();
}

bool AtomicFile::open()
{
    cancel();
    d->failed = false;
    d->error.clear();
    if (QFileInfo(d->path).isDir()) {
        d->fail(QStringLiteral("%1 is a folder.").arg(d->path));
        return false;
    }
    auto file = std::make_unique<QSaveFile>(d->path);
    if (!file->open(QIODevice::WriteOnly)) {
        d->fail(file->errorString());
        return false;
    }
    d->file = std::move(file);
    return true;
}

QIODevice *AtomicFile::device() const
{
    return d->file.get();
}

bool AtomicFile::write(QByteArray const &bytes)
{
    if (!d->file) {
        d->fail(QStringLiteral("The file is not open for writing."));
        return false;
    }
    if (d->file->write(bytes) != bytes.size()) {
        d->fail(atomicFileWriteFailure(*d->file));
        return false;
    }
    return true;
}

bool AtomicFile::commit()
{
    if (!d->file) {
        if (!d->failed)
            d->fail(QStringLiteral("The file is not open for writing."));
        return false;
    }
    // Every buffered byte must reach the temporary file before the rename:
    // the flush result is the only place a short final write shows.
    if (!d->failed && !d->file->flush())
        d->fail(atomicFileWriteFailure(*d->file));
    if (!d->failed && d->file->error() != QFileDevice::NoError)
        d->fail(atomicFileWriteFailure(*d->file));
    if (d->failed) {
        cancel();
        return false;
    }
    bool const committed = d->file->commit();
    if (!committed)
        d->fail(d->file->errorString());
    d->file.reset();
    return committed;
}

void AtomicFile::setWriteFailed()
{
    if (!d->file) {
        d->fail(QStringLiteral("The file is not open for writing."));
        return;
    }
    d->fail(atomicFileWriteFailure(*d->file));
}

void AtomicFile::cancel()
{
    if (!d->file)
        return;
    d->file->cancelWriting();
    d->file->commit(); // removes the temporary file, keeps the target
    d->file.reset();
}

QString const &AtomicFile::path() const
{
    return d->path;
}

QString AtomicFile::errorString() const
{
    return d->error;
}

bool writeFileAtomically(QString const &path, QByteArray const &bytes, QString *errorString)
{
    AtomicFile file(path);
    bool const ok = file.open() && file.write(bytes) && file.commit();
    if (!ok && errorString)
        *errorString = file.errorString();
    return ok;
}

} // namespace Core
