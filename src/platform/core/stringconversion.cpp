/*
 * Converts through Latin-1 and bounds each copy by the field's width, not by a terminator.
 */
#include "stringconversion.h"

#include <cstring>

namespace Core {

void StringConversion::toChar(QString const &text, unsigned char *field, int width)
{
    if (!field || width <= 0)
        return;
    QByteArray const bytes = text.toLatin1();
    int const count = qMin(bytes.size(), width);
    // "AB" in a field of 4 copies 2 bytes and clears the other 2, so no old characters stay
    // behind.
    std::memcpy(field, bytes.constData(), size_t(count));
    std::memset(field + count, 0, size_t(width - count));
}

QString StringConversion::fromChar(unsigned char const *field, int width)
{
    if (!field || width <= 0)
        return QString();
    auto const *begin = reinterpret_cast<char const *>(field);
    auto const *end = static_cast<char const *>(std::memchr(begin, 0, size_t(width)));
    return QString::fromLatin1(begin, end ? int(end - begin) : width);
}

} // namespace Core
