/*
 * Saves a lamp's memory image to a file named after its model and serial number, and restores it
 * after checks. save() and restore() build the same path through filePath(), so a lamp finds its
 * own file again as long as the storage folder, model and serial number are the same. A second
 * file beside the image holds its SHA-256 checksum, which restore() hands to checkImage() when it
 * can open it. Both need an open lamp and report through a result code and an optional message,
 * which stays untouched for NoLamp and NoFile.
 */
#include "lampstatefile.h"

#include <core/atomicfile.h>
#include <core/userfile.h>
#include <lamp/ilamp.h>
#include <meter/safefilename.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QtEndian>

#include <cmath>
#include <cstring>

namespace Lumentor {

namespace {

// Offsets of the single-precision reals of the image: firmware version,
// the four unit mantissas, the six level currents and six temperatures.
constexpr int RealOffsets[]
    = { 84, 88, 92, 96, 100, 136, 140, 144, 148, 152, 156, 160, 164, 168, 172, 176, 180 };

// Cuts at the first zero byte, so zero padding does not get into names or comparisons: the bytes
// "AB\0\0" give "AB". Without a zero byte the input comes back whole.
QByteArray upToZero(QByteArray const &bytes)
{
    int const end = bytes.indexOf('\0');
    return end < 0 ? bytes : bytes.left(end);
}

void setMessage(QString *message, QString const &text)
{
    if (message)
        *message = text;
}

} // namespace

QString LampStateFile::defaultCalibrationStorage()
{
    QString const documents = QStandardPaths::locate(QStandardPaths::DocumentsLocation, QString(),
                                                     QStandardPaths::LocateDirectory);
    // Without a documents folder a folder at the file-system root would be
    // used; the program's own data folder is the user's.
    if (documents.isEmpty())
        return QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    return QDir::cleanPath(documents + QDir::separator() + QStringLiteral("Brenvale"));
}

// A setting of blanks only counts as unset; any other value is returned as stored, blanks at its
// ends included.
QString LampStateFile::storageFolder()
{
    QString const stored = QSettings().value(QStringLiteral("CalibrationDefaultPath")).toString();
    return stored.trimmed().isEmpty() ? defaultCalibrationStorage() : stored;
}

// Hyphens go before the name is made safe, so "AB-12" becomes "AB12". Models that differ only in
// hyphens share a tag, and the serial number must then tell their files apart.
QString LampStateFile::lampTag(QByteArray const &model)
{
    QString tag = QString::fromLatin1(upToZero(model));
    tag.remove(QLatin1Char('-'));
    return Meter::safeFileNamePart(tag);
}

QString LampStateFile::serialText(QByteArray const &serialNumber)
{
    return Meter::safeFileNamePart(QString::fromLatin1(upToZero(serialNumber)));
}

QString LampStateFile::lampFolder(QString const &storage, QByteArray const &model,
                                  QByteArray const &serialNumber)
{
    QString const name = QStringLiteral("%1_%2").arg(lampTag(model), serialText(serialNumber));
    return QDir::cleanPath(storage + QDir::separator() + name);
}

// The folder and the file carry the same name. Storage "/s", model "AB-12" and serial number
// "1234" give "/s/AB12_1234/AB12_1234.olfd", provided safeFileNamePart() leaves both parts as they
// are. Changing the scheme would hide files already saved.
QString LampStateFile::filePath(QString const &storage, QByteArray const &model,
                                QByteArray const &serialNumber)
{
    QString const name = QStringLiteral("%1_%2.olfd").arg(lampTag(model), serialText(serialNumber));
    return QDir::cleanPath(lampFolder(storage, model, serialNumber) + QDir::separator() + name);
}

QString LampStateFile::checksumPath(QString const &file)
{
    return file + QStringLiteral(".sha256");
}

// Gives 64 lower-case hex digits, which is why checkImage() lowers the stored text before
// comparing.
QByteArray LampStateFile::checksum(QByteArray const &image)
{
    return QCryptographicHash::hash(image, QCryptographicHash::Sha256).toHex();
}

// The size check has to come first, since the later steps read at fixed offsets, the last real
// ending at byte 183. A null checksumText skips the checksum comparison, and error is written only
// on a refusal.
bool LampStateFile::checkImage(QByteArray const &image, QByteArray const &serialNumber,
                               QByteArray const *checksumText, QString *error)
{
    if (image.size() != ImageSize) {
        setMessage(error,
                   QObject::tr("The file holds %1 bytes, not the %2 of a lamp's memory.")
                       .arg(image.size())
                       .arg(ImageSize));
        return false;
    }
    // The first four bytes are the serial number, high byte first: 00 00 04 D2 is 1234 and matches
    // the lamp's text "1234". The comparison is by text, so "01234" would not match.
    quint32 const serial = qFromBigEndian<quint32>(image.constData());
    if (QByteArray::number(serial) != upToZero(serialNumber)) {
        setMessage(error,
                   QObject::tr("The file belongs to the lamp with serial number %1, "
                               "not to this one (%2).")
                       .arg(serial)
                       .arg(QString::fromLatin1(upToZero(serialNumber))));
        return false;
    }
    for (int offset : RealOffsets) {
        // The bytes are put into the host's order as an integer and then copied into a float,
        // keeping the bit pattern: 3F 80 00 00 is 1.0, while 7F 80 00 00 is infinity and is
        // refused, as is any NaN.
        quint32 const bits = qFromBigEndian<quint32>(image.constData() + offset);
        float value;
        std::memcpy(&value, &bits, sizeof value);
        if (!std::isfinite(value)) {
            setMessage(error,
                       QObject::tr("The file holds an invalid number at byte %1.").arg(offset));
            return false;
        }
    }
    // Trimming drops the newline that save() writes after the digits.
    if (checksumText && checksumText->trimmed().toLower() != checksum(image)) {
        setMessage(error, QObject::tr("The file does not match its checksum."));
        return false;
    }
    return true;
}

// The lamp must be open, or the answer is false. True says only that something is at the path;
// restore() may still refuse it.
bool LampStateFile::exists(Lamp::ILamp const *lamp, QString const &storage)
{
    if (!lamp || !lamp->isOpen())
        return false;
    return QFileInfo::exists(filePath(storage, lamp->model(), lamp->serialNumber()));
}

LampStateFile::Result LampStateFile::save(Lamp::ILamp *lamp, QString const &storage,
                                          QString *message)
{
    if (!lamp || !lamp->isOpen())
        return NoLamp;
    QString const path = filePath(storage, lamp->model(), lamp->serialNumber());
    QDir().mkpath(QFileInfo(path).absolutePath());
    QByteArray const state = lamp->saveState();
    QString reason;
    bool saved = false;
    // An empty state counts as a failed save and leaves the files on disk as they were.
    if (!state.isEmpty()) {
        // Each file is written aside, flushed, checked and renamed over the
        // old copy only when complete. Should the checksum fail after the
        // image was replaced, the old checksum goes: a stale one would make
        // the new image look damaged.
        saved = Core::writeFileAtomically(path, state, &reason);
        if (saved
            && !Core::writeFileAtomically(checksumPath(path), checksum(state) + '\n', &reason)) {
            // The new image stays although the save is reported as failed; restore() can still
            // take it, without a checksum to compare.
            QFile::remove(checksumPath(path));
            saved = false;
        }
    }
    if (!saved) {
        QString text = QStringLiteral("Error saving Light source state");
        if (!reason.isEmpty())
            text += QStringLiteral("\n\n") + reason;
        setMessage(message, text);
        return SaveFailed;
    }
    setMessage(message, QStringLiteral("Light source state was successfully saved"));
    return Saved;
}

LampStateFile::Result LampStateFile::restore(Lamp::ILamp *lamp, QString const &storage,
                                             QString *message)
{
    if (!lamp || !lamp->isOpen())
        return NoLamp;
    QString const path = filePath(storage, lamp->model(), lamp->serialNumber());
    if (!QFileInfo::exists(path))
        return NoFile;
    // The storage folder is the user's: a pipe or a folder in the file's
    // place is refused at once, with the reason. A file far longer than a
    // lamp's memory is not one.
    QFile file;
    QString refusal;
    if (!Core::UserFile::open(file, path, 64 * 1024, &refusal)) {
        setMessage(message,
                   QStringLiteral("Unable too open light source archive file") + QLatin1Char('\n')
                       + refusal);
        return OpenFailed;
    }
    // A lamp's memory is 256 bytes; read one more to notice a longer file.
    QByteArray const image = file.read(ImageSize + 1);
    file.close();
    QByteArray sum;
    QFile sumFile;
    // A checksum file is optional: if it is absent or does not open, checkImage() gets a null
    // pointer and relies on size, serial number and finite reals.
    bool const hasSum = QFileInfo::exists(checksumPath(path))
        && Core::UserFile::open(sumFile, checksumPath(path), 64 * 1024);
    if (hasSum)
        sum = sumFile.read(256);
    QString reason;
    if (!checkImage(image, lamp->serialNumber(), hasSum ? &sum : nullptr, &reason)) {
        setMessage(message,
                   QObject::tr("The file %1 cannot be restored into this lamp. %2")
                       .arg(QDir::toNativeSeparators(path), reason));
        return Refused;
    }
    // Nothing is written to the lamp before this point, so each earlier return leaves its memory
    // as it was.
    if (!lamp->restoreState(image)) {
        setMessage(message, QStringLiteral("Unable not restore the data to lamp"));
        return RestoreFailed;
    }
    setMessage(message, QStringLiteral("Light source was successfully restored"));
    return Restored;
}

} // namespace Lumentor
