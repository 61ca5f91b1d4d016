#include "variantcheck.h"

#include "internal/variantstreamcheck.h"

namespace Application {

bool isReadableVariant(QByteArray const &bytes)
{
    return Internal::isReadableVariant(bytes);
}

bool isReadableVariantMap(QByteArray const &bytes)
{
    return Internal::isReadableVariantMap(bytes);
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
