/*
 * Fronts the internal stream checker. The isReadable functions and both readVariantMap() overloads
 * pass straight through to it, while readStateMap() has the bytes checked first and only then lets
 * QDataStream build the value.
 */
#include "variantcheck.h"

#include "internal/variantstreamcheck.h"

#include <QDataStream>

namespace Application {

bool isReadableVariant(QByteArray const &bytes)
{
    return Internal::isReadableVariant(bytes);
}

bool isReadableVariantMap(QByteArray const &bytes)
{
    return Internal::isReadableVariantMap(bytes);
}

bool readStateMap(QByteArray const &bytes, QVariantMap &map)
{
    if (bytes.isEmpty() || !Internal::isReadableVariant(bytes))
        return false;
    QDataStream stream(bytes);
    // Qt_4_8 writes stream version 12, the one the check assumes; a newer default could parse the
    // same bytes differently.
    stream.setVersion(QDataStream::Qt_4_8);
    QVariant value;
    stream >> value;
    // The check covers the leading variant, so leftover bytes are caught by atEnd() here.
    if (stream.status() != QDataStream::Ok || !stream.atEnd()
        || value.userType() != QMetaType::QVariantMap)
        return false;
    map = value.toMap();
    return true;
}

bool readVariantMap(QByteArray const &bytes, int position, QVariantMap &map, bool packNumberLists)
{
    return Internal::readVariantMap(bytes, position, map, packNumberLists);
}

ArrivingBytes::~ArrivingBytes() = default;

bool readVariantMap(QByteArray const &bytes, int position, QVariantMap &map, bool packNumberLists,
                    ArrivingBytes *arriving)
{
    return Internal::readVariantMap(bytes, position, map, packNumberLists, arriving);
}

} // namespace Application
