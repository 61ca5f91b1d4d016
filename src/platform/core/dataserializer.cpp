/*
 * Ties one data stream to either a file being read or an AtomicFile being written, with three
 * 32-bit numbers in front as the header. Both open calls first close what was open, and the reader
 * or writer is set only once opening has succeeded, so at most one of them is held. Errors during
 * writing stay in the stream's status until close(), which decides between commit and cancel.
 */
#include "dataserializer.h"

#include "atomicfile.h"

#include <QFile>

namespace Core {

namespace {
constexpr int kStreamVersion = 12; // QDataStream::Qt_4_6 and later 4.x
} // namespace

class DataSerializer::Private
{
public:
    QString path;
    quint32 magic = 0;
    qint32 majorVersion = 1;
    qint32 minorVersion = 1;
    std::unique_ptr<QFile> reader;
    std::unique_ptr<AtomicFile> writer;
    QDataStream stream;
    QString error;
};

DataSerializer::DataSerializer(QString const &path, unsigned int magic, int majorVersion,
                               int minorVersion)
    : d(new Private)
{
    d->path = path;
    d->magic = magic;
    d->majorVersion = majorVersion;
    d->minorVersion = minorVersion;
    d->stream.setVersion(kStreamVersion);
}

DataSerializer::~DataSerializer()
{
    // Commits an open writer too, so a serializer that just goes out of scope still replaces the
    // target; only an explicit close() tells whether that worked.
    close();
}

bool DataSerializer::openForReading()
{
    close();
    d->error.clear();
    auto file = std::make_unique<QFile>(d->path);
    if (!file->open(QIODevice::ReadOnly)) {
        d->error = file->errorString();
        return false;
    }
    d->stream.setDevice(file.get());
    d->stream.setVersion(kStreamVersion);
    // A stream keeps a failed status until it is reset, so an error from the previous file would
    // otherwise fail this one.
    d->stream.resetStatus();
    quint32 magic = 0;
    qint32 majorVersion = 0;
    qint32 minorVersion = 0;
    d->stream >> magic >> majorVersion >> minorVersion;
    if (d->stream.status() != QDataStream::Ok || magic != d->magic) {
        // Detached before the return, where the local pointer deletes the device.
        d->stream.setDevice(nullptr);
        d->error = QStringLiteral("%1 is not a file of this kind.").arg(d->path);
        return false;
    }
    // The numbers found in the file replace the constructor's, and a later openForWriting() writes
    // them.
    d->majorVersion = majorVersion;
    d->minorVersion = minorVersion;
    d->reader = std::move(file);
    return true;
}

bool DataSerializer::openForWriting()
{
    close();
    d->error.clear();
    auto file = std::make_unique<AtomicFile>(d->path);
    if (!file->open()) {
        d->error = file->errorString();
        return false;
    }
    d->stream.setDevice(file->device());
    d->stream.setVersion(kStreamVersion);
    d->stream.resetStatus();
    d->stream << d->magic << d->majorVersion << d->minorVersion;
    d->writer = std::move(file);
    return true;
}

bool DataSerializer::close()
{
    bool ok = true;
    if (d->writer) {
        // The stream is detached first: committing deletes its device.
        bool const written = d->stream.status() == QDataStream::Ok;
        d->stream.setDevice(nullptr);
        if (written) {
            ok = d->writer->commit();
            if (!ok)
                d->error = d->writer->errorString();
        } else {
            // Must come before cancel(): the reason is asked of the temporary file while it is
            // still open, and its text outlives the cancel.
            d->writer->setWriteFailed();
            d->error = QStringLiteral("%1 could not be written: %2")
                           .arg(d->path, d->writer->errorString());
            d->writer->cancel();
        }
        ok = ok && written;
        d->writer.reset();
    }
    d->reader.reset();
    d->stream.setDevice(nullptr);
    return ok;
}

QString DataSerializer::errorString() const
{
    return d->error;
}

bool DataSerializer::isOpen() const
{
    return d->reader || d->writer;
}

QString const &DataSerializer::path() const
{
    return d->path;
}

int DataSerializer::majorVersion() const
{
    return d->majorVersion;
}

int DataSerializer::minorVersion() const
{
    return d->minorVersion;
}

QDataStream &DataSerializer::stream()
{
    return d->stream;
}

} // namespace Core
