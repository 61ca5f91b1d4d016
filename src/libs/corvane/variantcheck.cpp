/*
 * Passes each call unchanged to the function of the same name in Internal, which keeps the
 * internal header out of the callers' includes.
 */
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

} // namespace Application
