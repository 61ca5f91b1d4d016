/*
 * Runs a fresh VariantReader or VariantWalker over the bytes from nesting depth 0; bytes left over
 * after the value do not turn the answer false.
 */
#include "variantstreamcheck.h"

#include "variantreader.h"
#include "variantwalker.h"

namespace Application {
namespace Internal {

bool readVariantMap(QByteArray const &bytes, int position, QVariantMap &map, bool packNumbers,
                    ArrivingBytes *arriving)
{
    map.clear();
    if (position < 0 || position > bytes.size())
        return false;
    VariantReader reader(bytes, position, packNumbers, arriving);
    if (!reader.variantMap(map, 0)) {
        // The reader inserts entry by entry, so a failure midway leaves earlier entries to drop.
        map.clear();
        return false;
    }
    return true;
}

bool isReadableVariant(QByteArray const &bytes)
{
    VariantWalker walker(bytes);
    return walker.variant(0);
}

bool isReadableVariantMap(QByteArray const &bytes)
{
    VariantWalker walker(bytes);
    return walker.variantMap(0);
}

} // namespace Internal
} // namespace Application
