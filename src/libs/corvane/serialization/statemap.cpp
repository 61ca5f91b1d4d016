/*
 * Writes and reads a state map as a bare QMap at one fixed stream version, checking the bytes
 * before Qt builds the map, and converts single values to and from short.
 */
#include "statemap.h"

#include "internal/variantstreamcheck.h"

#include <QDataStream>

namespace Application {

namespace {

QDataStream::Version const stateStreamVersion = QDataStream::Qt_4_8;

} // namespace

QByteArray writeManagerStateMap(QMap<QString, QVariant> const &map)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(stateStreamVersion);
    stream << map;
    return bytes;
}

bool readManagerStateMap(QByteArray const &bytes, QMap<QString, QVariant> &map)
{
    // Damaged bytes would give a partial map; they change nothing instead.
    if (bytes.isEmpty() || !Internal::isReadableVariantMap(bytes))
        return false;
    QDataStream stream(bytes);
    stream.setVersion(stateStreamVersion);
    // Read into a local map first, so that a failure leaves the caller's map as it was.
    QMap<QString, QVariant> read;
    stream >> read;
    if (stream.status() != QDataStream::Ok)
        return false;
    map = read;
    return true;
}

short toShort(QVariant const &value)
{
    bool ok = false;
    int const number = value.toInt(&ok);
    return ok ? static_cast<short>(number) : short(0);
}

QVariant shortVariant(bool on)
{
    // The explicit type matters: a bare 1 would make an int variant, which is stored under another
    // type number.
    return QVariant::fromValue<short>(on ? 1 : 0);
}

} // namespace Application
