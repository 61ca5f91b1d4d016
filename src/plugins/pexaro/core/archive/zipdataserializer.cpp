#include "zipdataserializer.h"

#include <core/atomicfile.h>
#include <core/boundeddevice.h>
#include <core/userfile.h>
#include <corvane/serialization/variantcheck.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipfileinfo.h>
#include <quazip/quazipnewinfo.h>

#include <zlib.h>

#include <QtEndian>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace Pexaro {

namespace {

// Larger than any workspace the program writes (10,000 spectral readings
// inflate to about 70 MB, 40,000 to 280 MB), small enough to hold in memory
// beside the archive itself.
qint64 const entryLimit = qint64(384) * 1024 * 1024;
// Deflate packs a workspace's numbers to a third or less; an archive this
// large cannot hold entries the reader would take.
qint64 const archiveLimit = qint64(512) * 1024 * 1024;
// The inflated block between two looks at the cancel flag.
qint64 const readBlock = qint64(4) * 1024 * 1024;

QDataStream::Version const streamVersion = QDataStream::Qt_4_8;

QString tr(char const *text)
{
    return QCoreApplication::translate("Pexaro::ZipDataSerializer", text);
}

// Hands the data stream's many small writes to the zip entry in large
// blocks: the entry runs its compressor once per write it gets.
class BlockWriter : public QIODevice
{
public:
    explicit BlockWriter(QIODevice *target)
        : m_target(target)
    {
        m_block.reserve(blockSize);
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }

    // Passes on what is gathered; false once the target failed.
    bool pass()
    {
        if (!m_failed && !m_block.isEmpty()) {
            m_failed = m_target->write(m_block) != m_block.size();
            m_block.resize(0);
        }
        return !m_failed;
    }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(char const *data, qint64 length) override
    {
        if (m_failed)
            return -1;
        m_block.append(data, int(length));
        if (m_block.size() >= blockSize && !pass())
            return -1;
        return length;
    }

private:
    static int const blockSize = 256 * 1024;
    QIODevice *m_target;
    QByteArray m_block;
    bool m_failed = false;
};

// The inflated bytes of an entry as they come, for a reader on another
// thread.
class Arrival : public Application::ArrivingBytes
{
public:
    int waitFor(int end) override
    {
        int ready = m_filled.load(std::memory_order_acquire);
        if (ready >= end)
            return ready;
        std::unique_lock<std::mutex> lock(m_lock);
        m_changed.wait(lock, [&] {
            ready = m_filled.load(std::memory_order_acquire);
            return ready >= end || m_done;
        });
        return ready;
    }

    // The first `filled` bytes are there.
    void publish(int filled)
    {
        {
            std::lock_guard<std::mutex> guard(m_lock);
            m_filled.store(filled, std::memory_order_release);
        }
        m_changed.notify_all();
    }

    // No more bytes come.
    void finish()
    {
        {
            std::lock_guard<std::mutex> guard(m_lock);
            m_done = true;
        }
        m_changed.notify_all();
    }

private:
    std::atomic<int> m_filled { 0 };
    bool m_done = false;
    std::mutex m_lock;
    std::condition_variable m_changed;
};

// Reads an entry's map on its own thread while the entry is inflated into
// `bytes`; ended (and waited for) at the latest when it goes.
class MapReader
{
public:
    MapReader(QByteArray const &bytes, int magic, int minimumVersion, int maximumVersion,
              ZipDataSerializer::ListReading *list)
    {
        m_thread = std::thread([this, &bytes, magic, minimumVersion, maximumVersion, list] {
            // The header is checked again, as always, once the entry is
            // complete; one that fails here is not read on.
            if (m_arrival.waitFor(8) < 8)
                return;
            auto const *header = reinterpret_cast<uchar const *>(bytes.constData());
            qint32 const storedMagic = qFromBigEndian<qint32>(header);
            qint32 const storedVersion = qFromBigEndian<qint32>(header + 4);
            if (storedMagic != magic || storedVersion < minimumVersion
                || storedVersion > maximumVersion)
                return;
            if (list)
                readHandingOut(bytes, *list);
            else
                m_read = Application::readVariantMap(bytes, 8, m_map, true, &m_arrival);
        });
    }

    ~MapReader() { end(); }

    void publish(int filled) { m_arrival.publish(filled); }

    // No more bytes come: waits for the reader to be done.
    void end()
    {
        if (!m_thread.joinable())
            return;
        m_arrival.finish();
        m_thread.join();
    }

    // After end(): whether the map was read, the map and what became of
    // the list handed out.
    bool read() const { return m_read; }
    QVariantMap &map() { return m_map; }
    Application::StreamedVariantMap::Outcome outcome() const { return m_outcome; }

private:
    void readHandingOut(QByteArray const &bytes, ZipDataSerializer::ListReading &list)
    {
        Application::StreamedVariantMap stream(bytes, 8, true, &m_arrival, list.path);
        // Nothing may leave a thread of its own: a failure to take the list
        // leaves the map to be read again, which then fails where it is.
        try {
            list.take(stream);
            m_read = stream.finish(m_map);
        } catch (...) {
            m_read = false;
        }
        m_outcome = m_read ? stream.outcome() : Application::StreamedVariantMap::NoList;
    }

    Arrival m_arrival;
    bool m_read = false;
    QVariantMap m_map;
    Application::StreamedVariantMap::Outcome m_outcome = Application::StreamedVariantMap::NoList;
    std::thread m_thread;
};

// The inflated block after which a reader on another thread is told of new
// bytes: small enough that it reads them while they are in the cache.
int const arrivalBlock = 256 * 1024;

} // namespace

class ZipDataSerializer::Private
{
public:
    enum Mode { Closed, Writing, Reading };

    void closeEntry();
    void closeReading();
    // Ends writing; `keep` puts the archive in place when all went well.
    bool finishWriting(bool keep);
    bool fail(QString const &message, Failure kind = ZipDataSerializer::Damaged)
    {
        error = message;
        failure = kind;
        return false;
    }

    // Opens the archive for unzipping from memory; false with the failure.
    bool openArchive();
    bool cancelled() const { return cancel && cancel->load(); }
    // The three steps of opening an entry for reading, each false with the
    // failure. Makes the entry of the name the current one, no larger than
    // the limit says.
    bool findEntry(QString const &entryName, QuaZipFileInfo64 *info);
    // Inflates the open entry into `bytes`, grown up to the limit when the
    // entry is longer than announced, telling `reader` of the bytes as they
    // come. The reader is kept only when it saw the whole entry.
    bool inflate(QuaZipFile &file, QString const &entryName, QByteArray &bytes,
                 std::unique_ptr<MapReader> &reader);
    // Reads the entry from `bytes` from now on, after its magic number and
    // a version from `minimumVersion` to `maximumVersion`.
    bool openBody(QString const &entryName, QByteArray const &bytes, int magic, int minimumVersion,
                  int maximumVersion);

    QString fileName;
    Mode mode = Closed;
    std::unique_ptr<Core::AtomicFile> target;
    QByteArray archiveData;
    bool archiveDataGiven = false;
    QBuffer archiveBuffer;
    // The buffer as the zip reader sees it (a damaged directory's seeks
    // past the end refused quietly).
    Core::BoundedReadDevice archiveDevice { &archiveBuffer };
    qint64 entrySizeLimit = entryLimit;
    std::atomic<bool> const *cancel = nullptr;
    int storedVersion = 0;
    std::unique_ptr<QuaZip> zip;
    std::unique_ptr<QuaZipFile> entry;
    std::unique_ptr<BlockWriter> writer;
    bool writeFailed = false;
    QBuffer body;
    QDataStream stream;
    int version = 0;
    QString error;
    Failure failure = ZipDataSerializer::None;
};

void ZipDataSerializer::Private::closeEntry()
{
    stream.setDevice(nullptr);
    if (writer) {
        if (!writer->pass())
            writeFailed = true;
        writer.reset();
    }
    if (entry) {
        if (entry->isOpen()) {
            entry->close();
            if (mode == Writing && entry->getZipError() != UNZ_OK)
                writeFailed = true;
        }
        entry.reset();
    }
    if (body.isOpen())
        body.close();
    body.setData(QByteArray());
}

void ZipDataSerializer::Private::closeReading()
{
    closeEntry();
    if (zip)
        zip->close();
    zip.reset();
    if (archiveDevice.isOpen())
        archiveDevice.close();
    if (archiveBuffer.isOpen())
        archiveBuffer.close();
    archiveBuffer.setData(QByteArray());
    if (!archiveDataGiven)
        archiveData.clear();
    mode = Closed;
}

bool ZipDataSerializer::Private::openArchive()
{
    if (!archiveDataGiven) {
        QString reason;
        if (!readArchiveFile(fileName, archiveLimit, &archiveData, &reason))
            return fail(reason, NoArchive);
    }
    archiveBuffer.setData(archiveData);
    // Unbuffered: the zip reader seeks and reads a few bytes at a time, and
    // every seek would refill a read buffer.
    if (!archiveBuffer.open(QIODevice::ReadOnly | QIODevice::Unbuffered)
        || !archiveDevice.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        archiveBuffer.close();
        return fail(tr("%1 is not a readable archive.").arg(fileName), NoArchive);
    }
    zip.reset(new QuaZip(&archiveDevice));
    zip->setAutoClose(false);
    if (!zip->open(QuaZip::mdUnzip)) {
        zip.reset();
        archiveDevice.close();
        archiveBuffer.close();
        return fail(tr("%1 is not a readable archive.").arg(fileName), NoArchive);
    }
    mode = Reading;
    return true;
}

bool ZipDataSerializer::Private::finishWriting(bool keep)
{
    if (stream.device() && stream.status() != QDataStream::Ok)
        writeFailed = true;
    closeEntry();
    if (zip) {
        zip->close();
        if (zip->getZipError() != ZIP_OK)
            writeFailed = true;
    }
    zip.reset();
    bool stored = false;
    if (target) {
        if (keep && !writeFailed) {
            // Flushes and checks every byte before the archive replaces the
            // file that was there.
            stored = target->commit();
            if (!stored)
                error = tr("The archive could not be written: %1").arg(target->errorString());
        } else {
            // The system's reason for the failed write (a full disk, the
            // file-size limit), which the device alone may have lost.
            if (writeFailed)
                target->setWriteFailed();
            QString const reason = target->errorString();
            target->cancel();
            if (writeFailed && error.isEmpty())
                error = tr("The archive could not be written: %1").arg(reason);
        }
    }
    target.reset();
    mode = Closed;
    writeFailed = false;
    return stored;
}

ZipDataSerializer::ZipDataSerializer(QString const &zipFileName)
    : d(new Private)
{
    d->fileName = zipFileName;
    d->stream.setVersion(streamVersion);
}

ZipDataSerializer::~ZipDataSerializer()
{
    if (d->mode == Private::Writing)
        d->finishWriting(true);
    else
        d->closeReading();
}

QString ZipDataSerializer::zipFileName() const
{
    return d->fileName;
}

void ZipDataSerializer::setZipFileName(QString const &zipFileName)
{
    d->fileName = zipFileName;
}

bool ZipDataSerializer::openForWriting(QString const &entryName, int magic, int version)
{
    d->error.clear();
    if (d->mode == Private::Reading)
        d->closeReading();
    if (d->mode == Private::Writing) {
        if (d->stream.status() != QDataStream::Ok)
            d->writeFailed = true;
        d->closeEntry();
    }
    if (d->mode == Private::Closed) {
        if (QFileInfo(d->fileName).isDir())
            return d->fail(tr("%1 is a folder.").arg(d->fileName));
        d->target.reset(new Core::AtomicFile(d->fileName));
        if (!d->target->open()) {
            QString const reason = d->target->errorString();
            d->target.reset();
            return d->fail(tr("%1 cannot be created: %2").arg(d->fileName, reason));
        }
        d->zip.reset(new QuaZip(d->target->device()));
        // A save file must not be closed, only committed or dropped.
        d->zip->setAutoClose(false);
        if (!d->zip->open(QuaZip::mdCreate)) {
            d->zip.reset();
            d->target.reset();
            return d->fail(tr("%1 cannot be created.").arg(d->fileName));
        }
        d->mode = Private::Writing;
        d->writeFailed = false;
    }
    d->entry.reset(new QuaZipFile(d->zip.get()));
    QuaZipNewInfo info(entryName);
    info.dateTime = QDateTime::currentDateTime();
    if (!d->entry->open(QIODevice::WriteOnly, info, nullptr, 0, Z_DEFLATED, Z_DEFAULT_COMPRESSION,
                        false, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY)) {
        d->entry.reset();
        d->writeFailed = true;
        return d->fail(tr("The entry %1 cannot be added.").arg(entryName));
    }
    d->writer.reset(new BlockWriter(d->entry.get()));
    d->stream.setDevice(d->writer.get());
    d->stream.setVersion(streamVersion);
    d->stream.resetStatus();
    d->stream << qint32(magic) << qint32(version);
    d->version = version;
    return d->stream.status() == QDataStream::Ok;
}

bool ZipDataSerializer::openForReading(QString const &entryName, int magic, int minimumVersion,
                                       int maximumVersion)
{
    return openEntry(entryName, magic, minimumVersion, maximumVersion, nullptr, nullptr);
}

bool ZipDataSerializer::readEntryVariantMap(QString const &entryName, int magic, int minimumVersion,
                                            int maximumVersion, QVariantMap &map, ListReading *list)
{
    map.clear();
    bool mapRead = false;
    if (list)
        list->outcome = Application::StreamedVariantMap::NoList;
    if (!openEntry(entryName, magic, minimumVersion, maximumVersion, &map, &mapRead, list))
        return false;
    if (mapRead)
        return true;
    // The entry differed from its announced size, or its bytes are not one
    // map: read as always, which also gives the reason.
    return readVariantMap(map);
}

bool ZipDataSerializer::openEntry(QString const &entryName, int magic, int minimumVersion,
                                  int maximumVersion, QVariantMap *map, bool *mapRead,
                                  ListReading *list)
{
    if (mapRead)
        *mapRead = false;
    d->error.clear();
    d->failure = None;
    d->storedVersion = 0;
    if (d->mode == Private::Writing)
        d->finishWriting(true);
    d->closeEntry();
    if (d->cancelled())
        return d->fail(tr("The reading was cancelled."), Cancelled);
    if (d->mode == Private::Closed && !d->openArchive())
        return false;
    QuaZipFileInfo64 info;
    if (!d->findEntry(entryName, &info))
        return false;

    QuaZipFile file(d->zip.get());
    if (!file.open(QIODevice::ReadOnly))
        return d->fail(tr("The entry %1 cannot be read.").arg(entryName));
    // Inflated straight into one buffer of the announced size; an entry
    // that turns out longer grows it up to the limit.
    QByteArray bytes(int(info.uncompressedSize), Qt::Uninitialized);
    // A map asked for is read while the bytes come, as long as they fit the
    // buffer as it was made (its size fixed meanwhile).
    std::unique_ptr<MapReader> reader;
    if (map && bytes.size() > 8)
        reader.reset(new MapReader(bytes, magic, minimumVersion, maximumVersion, list));
    if (!d->inflate(file, entryName, bytes, reader))
        return false;
    if (!d->openBody(entryName, bytes, magic, minimumVersion, maximumVersion))
        return false;
    if (reader && reader->read()) {
        // What readVariantMap() gives for these bytes.
        *map = std::move(reader->map());
        d->body.seek(d->body.size());
        *mapRead = true;
        if (list)
            list->outcome = reader->outcome();
    }
    return true;
}

bool ZipDataSerializer::Private::findEntry(QString const &entryName, QuaZipFileInfo64 *info)
{
    // Names are compared as written: an entry of another case is another
    // entry.
    if (!zip->setCurrentFile(entryName, QuaZip::csSensitive))
        return fail(tr("The archive has no entry %1.").arg(entryName), Missing);
    if (!zip->getCurrentFileInfo(info))
        return fail(tr("The entry %1 cannot be read.").arg(entryName));
    if (qint64(info->uncompressedSize) > entrySizeLimit)
        return fail(tr("The entry %1 is too large.").arg(entryName));
    return true;
}

bool ZipDataSerializer::Private::inflate(QuaZipFile &file, QString const &entryName,
                                         QByteArray &bytes, std::unique_ptr<MapReader> &reader)
{
    qint64 const limit = entrySizeLimit;
    qint64 filled = 0;
    bool tooLarge = false;
    // Written through this pointer only, while a reader reads the array.
    char *out = bytes.data();
    auto const stopReading = [&reader] {
        if (reader)
            reader->end();
        reader.reset();
    };
    for (;;) {
        if (cancelled()) {
            stopReading();
            file.close();
            return fail(tr("The reading was cancelled."), Cancelled);
        }
        if (filled == bytes.size()) {
            char extra;
            if (reader) {
                // Either the entry ends here, as announced, or the buffer
                // grows and the map is read once the entry is complete.
                qint64 const more = file.read(&extra, 1);
                if (more <= 0) {
                    if (more < 0) {
                        stopReading();
                        file.close();
                        return fail(tr("The entry %1 is damaged.").arg(entryName));
                    }
                    break;
                }
                stopReading();
                if (bytes.size() >= limit) {
                    tooLarge = true;
                    break;
                }
                bytes.resize(int(qMin<qint64>(limit, qMax<qint64>(64 * 1024, 2 * filled))));
                out = bytes.data();
                out[filled] = extra;
                filled += 1;
                continue;
            }
            if (bytes.size() >= limit) {
                tooLarge = file.read(&extra, 1) > 0;
                break;
            }
            bytes.resize(int(qMin<qint64>(limit, qMax<qint64>(64 * 1024, 2 * filled))));
            out = bytes.data();
        }
        qint64 const block = reader ? arrivalBlock : readBlock;
        qint64 const n = file.read(out + filled, qMin<qint64>(block, bytes.size() - filled));
        if (n < 0) {
            stopReading();
            file.close();
            return fail(tr("The entry %1 is damaged.").arg(entryName));
        }
        if (n == 0)
            break;
        filled += n;
        if (reader)
            reader->publish(int(filled));
    }
    // The reader's map counts only for an entry of exactly its announced
    // size, whose bytes it then read as they are now.
    if (reader) {
        reader->end();
        if (filled != bytes.size())
            reader.reset();
    }
    bytes.resize(int(filled));
    file.close();
    if (tooLarge)
        return fail(tr("The entry %1 is too large.").arg(entryName));
    // Closing checks the checksum of an entry read to its end.
    if (file.getZipError() != UNZ_OK)
        return fail(tr("The entry %1 is damaged.").arg(entryName));
    return true;
}

bool ZipDataSerializer::Private::openBody(QString const &entryName, QByteArray const &bytes,
                                          int magic, int minimumVersion, int maximumVersion)
{
    body.setData(bytes);
    body.open(QIODevice::ReadOnly);
    stream.setDevice(&body);
    stream.setVersion(streamVersion);
    stream.resetStatus();
    qint32 magicRead = 0;
    qint32 versionRead = 0;
    stream >> magicRead;
    if (stream.status() != QDataStream::Ok || magicRead != magic)
        return fail(tr("The entry %1 is of another kind.").arg(entryName), OtherKind);
    stream >> versionRead;
    if (stream.status() == QDataStream::Ok)
        storedVersion = versionRead;
    if (stream.status() != QDataStream::Ok || versionRead < minimumVersion
        || versionRead > maximumVersion)
        return fail(tr("The entry %1 has a version this program does not read.").arg(entryName),
                    OtherVersion);
    version = versionRead;
    return true;
}

QDataStream &ZipDataSerializer::stream()
{
    return d->stream;
}

int ZipDataSerializer::version() const
{
    return d->version;
}

bool ZipDataSerializer::readVariantMap(QVariantMap &map)
{
    map.clear();
    if (d->mode != Private::Reading || !d->body.isOpen())
        return d->fail(tr("No entry is open for reading."));
    // Checked and read in one pass, the numbers of spectra packed.
    if (!Application::readVariantMap(d->body.data(), int(d->body.pos()), map, true))
        return d->fail(tr("The entry is damaged."));
    d->body.seek(d->body.size());
    return true;
}

bool ZipDataSerializer::writeVariantMap(QVariantMap const &map)
{
    if (d->mode != Private::Writing || !d->stream.device())
        return d->fail(tr("No entry is open for writing."));
    d->stream << map;
    if (d->stream.status() != QDataStream::Ok) {
        d->writeFailed = true;
        if (!d->target)
            return d->fail(tr("The entry could not be written."));
        d->target->setWriteFailed();
        return d->fail(tr("The archive could not be written: %1").arg(d->target->errorString()));
    }
    return true;
}

bool ZipDataSerializer::commit()
{
    if (d->mode != Private::Writing)
        return false;
    return d->finishWriting(true);
}

ZipDataSerializer::Failure ZipDataSerializer::failure() const
{
    return d->failure;
}

int ZipDataSerializer::storedVersion() const
{
    return d->storedVersion;
}

void ZipDataSerializer::setArchiveData(QByteArray const &archive)
{
    if (d->mode == Private::Reading)
        d->closeReading();
    d->archiveData = archive;
    d->archiveDataGiven = !archive.isEmpty();
}

void ZipDataSerializer::setEntrySizeLimit(qint64 bytes)
{
    d->entrySizeLimit = qBound<qint64>(0, bytes, entryLimit);
}

void ZipDataSerializer::setCancelFlag(std::atomic<bool> const *cancel)
{
    d->cancel = cancel;
}

bool ZipDataSerializer::readArchiveFile(QString const &fileName, qint64 limit, QByteArray *bytes,
                                        QString *errorString)
{
    // Read whole before any of it is trusted; a pipe, a folder or a file
    // beyond the limit is refused without waiting on it.
    QString reason;
    if (Core::UserFile::read(fileName, limit, bytes, &reason))
        return true;
    if (errorString)
        *errorString
            = tr("%1 could not be read: %2").arg(QDir::toNativeSeparators(fileName), reason);
    return false;
}

qint64 ZipDataSerializer::maximumArchiveSize()
{
    return archiveLimit;
}

QString ZipDataSerializer::errorString() const
{
    return d->error;
}

qint64 ZipDataSerializer::maximumEntrySize()
{
    return entryLimit;
}

} // namespace Pexaro
