/*
 * Finds where an encoded value ends by stepping over it: variant() reads a type id, then skips a
 * fixed size or a length-prefixed run, or goes into nested values, with variantMap() calling back
 * into it. skip() checks payload against the size without waiting for it, so
 * VariantReader::streamed() waits up to position() before Qt reads.
 */
#include "variantwalker.h"

#include "variantstream.h"

#include <corvane/serialization/variantcheck.h>

#include <QMetaType>

namespace Application {
namespace Internal {

bool arrived(ArrivingBytes *arriving, int &ready, qint64 end)
{
    if (end <= ready)
        return true;
    if (arriving)
        ready = arriving->waitFor(int(end));
    return end <= ready;
}

bool VariantWalker::variantMap(int depth)
{
    quint32 entries;
    // The least an entry takes: a key's length (4), then a value's type (4) and null mark (1); 90
    // bytes left allow at most 10 entries.
    if (!count(entries, 4 + 5))
        return false;
    for (quint32 i = 0; i < entries; ++i)
        if (!string() || !variant(depth + 1))
            return false;
    return true;
}

bool VariantWalker::variant(int depth)
{
    if (depth > maximumVariantNesting)
        return false;
    quint32 type;
    // The null mark is stepped over unread, since a null value still carries its payload.
    if (!number(type) || !skip(1))
        return false;
    switch (type) {
    case InvalidType:
        // An empty variant is written with an empty text behind it.
        return string();
    case BoolType:
    case SignedByteCharType:
    case UCharType:
    case SCharType:
        return skip(1);
    case CharType:
    case ShortType:
    case UShortType:
        return skip(2);
    case IntType:
    case UIntType:
    case DateType:
    case TimeType:
        return skip(4);
    case LongLongType:
    case ULongLongType:
    case DoubleType:
    // Qt streams long as 64 bits and float at double precision.
    case LongType:
    case ULongType:
    case FloatType:
        return skip(8);
    // Date (4), time (4) and time specification (1).
    case DateTimeType:
        return skip(9);
    case ColorType:
        // Qt takes any colour specification byte as it comes; only its own
        // (invalid, RGB, HSV, CMYK, HSL, extended RGB) are sound.
        return left() >= 11 && there(1) && m_data[m_position] <= 5 && skip(11);
    case StringType:
        return string();
    case ByteArrayType:
        return bytes();
    case BitArrayType: {
        quint32 bits;
        // Bits round up to whole bytes, 9 to 2; in 64 bits the sum cannot wrap.
        return number(bits) && skip((qint64(bits) + 7) / 8);
    }
    case MapType:
    case HashType:
        return variantMap(depth);
    case ListType: {
        quint32 elements;
        if (!count(elements, 5))
            return false;
        for (quint32 i = 0; i < elements; ++i)
            if (!variant(depth + 1))
                return false;
        return true;
    }
    case StringListType: {
        quint32 elements;
        if (!count(elements, 4))
            return false;
        for (quint32 i = 0; i < elements; ++i)
            if (!string())
                return false;
        return true;
    }
    case UserType: {
        QByteArray name;
        if (!bytes(&name) || name.isEmpty())
            return false;
        // Qt cannot build a user type whose name is not registered.
        if (QMetaType::type(name.constData()) == QMetaType::UnknownType)
            return false;
        return variant(depth + 1);
    }
    default:
        return false;
    }
}

} // namespace Internal
} // namespace Application
