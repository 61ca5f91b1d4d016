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

} // namespace Application
