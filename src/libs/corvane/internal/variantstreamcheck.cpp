/*
 * Walks the bytes of a serialized QVariant or variant map without building the values, and answers
 * whether their structure holds together. Both entry functions at the end set a Walker at the
 * first byte; its methods check a length or count against the bytes left before they advance one
 * shared position, so a failure at any level ends the walk with false. variant() and variantMap()
 * call each other for nested containers and hand the depth along. Bytes left over behind the
 * outermost value are not looked at, so true speaks for the front of the array only.
 */
#include "variantstreamcheck.h"

#include <QByteArray>
#include <QMetaType>

namespace Application {
namespace Internal {

namespace {

// Bounds the recursion, and with it the stack, whatever the bytes say: depths 0 to 64 pass, 65 is
// refused.
int const maximumNesting = 64;
// Marks a null text or byte array, which has no bytes behind it; it must be tested before the
// length is used as a size.
quint32 const nullLength = 0xFFFFFFFFu;

// Type ids as a version-12 stream carries them (those of Qt 4).
enum StreamType : quint32 {
    InvalidType = 0,
    BoolType = 1,
    IntType = 2,
    UIntType = 3,
    LongLongType = 4,
    ULongLongType = 5,
    DoubleType = 6,
    CharType = 7,
    MapType = 8,
    ListType = 9,
    StringType = 10,
    StringListType = 11,
    ByteArrayType = 12,
    BitArrayType = 13,
    DateType = 14,
    TimeType = 15,
    DateTimeType = 16,
    HashType = 28,
    ColorType = 67,
    UserType = 127,
    // The extended core types, 128 and up.
    LongType = 129,
    ShortType = 130,
    SignedByteCharType = 131,
    ULongType = 132,
    UShortType = 133,
    UCharType = 134,
    FloatType = 135,
    SCharType = 137
};

// Points into the caller's array without copying it, so the array must outlive the walker.
// m_position only grows and never passes m_size, because each advance is checked first.
class Walker
{
public:
    explicit Walker(QByteArray const &bytes)
        : m_data(reinterpret_cast<unsigned char const *>(bytes.constData()))
        , m_size(bytes.size())
    { }

    bool variant(int depth);
    bool variantMap(int depth);

private:
    int left() const { return m_size - m_position; }
    // Takes 64 bits so that a 32-bit length from the stream cannot turn negative; the cast to int
    // loses nothing once the count is known to fit.
    bool skip(qint64 count)
    {
        if (count < 0 || count > left())
            return false;
        m_position += int(count);
        return true;
    }
    // Reads big-endian, QDataStream's default order: 00 00 01 02 gives 258. On failure value stays
    // unset, so callers test the result first.
    bool number(quint32 &value)
    {
        if (left() < 4)
            return false;
        value = quint32(m_data[m_position]) << 24 | quint32(m_data[m_position + 1]) << 16
            | quint32(m_data[m_position + 2]) << 8 | quint32(m_data[m_position + 3]);
        m_position += 4;
        return true;
    }
    bool bytes(QByteArray *out = nullptr)
    {
        quint32 length;
        if (!number(length))
            return false;
        if (length == nullLength)
            return true;
        if (qint64(length) > left())
            return false;
        if (out)
            *out = QByteArray(reinterpret_cast<char const *>(m_data + m_position), int(length));
        return skip(length);
    }
    bool string()
    {
        quint32 length;
        if (!number(length))
            return false;
        if (length == nullLength)
            return true;
        // The length counts bytes of UTF-16 text, two to a unit, so an odd one is refused; "AB"
        // carries 4.
        return length % 2 == 0 && skip(length);
    }
    // A container's element count, which cannot exceed what the bytes left
    // hold at `smallest` bytes per element.
    bool count(quint32 &elements, int smallest)
    {
        // The product is formed in 64 bits, where a large count cannot wrap. With 40 bytes left, 4
        // entries of 9 bytes pass and 5 do not.
        return number(elements) && qint64(elements) * smallest <= left();
    }

    unsigned char const *m_data;
    int m_size;
    int m_position = 0;
};

bool Walker::variantMap(int depth)
{
    quint32 entries;
    // The smallest entry is a 4-byte key length and a variant's 4-byte type id with its flag byte.
    if (!count(entries, 4 + 5))
        return false;
    for (quint32 i = 0; i < entries; ++i)
        if (!string() || !variant(depth + 1))
            return false;
    return true;
}

bool Walker::variant(int depth)
{
    if (depth > maximumNesting)
        return false;
    quint32 type;
    // The byte behind the type id is the null flag; the value follows it either way, so the flag
    // is stepped over unread.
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
    case LongType:
    case ULongType:
    // A float takes 8 bytes like a double, because version 12 streams write both in double
    // precision by default.
    case FloatType:
        return skip(8);
    case DateTimeType:
        // Four bytes of date, four of time and one for the time specification.
        return skip(9);
    case ColorType:
        // Qt takes any colour specification byte as it comes; only its own
        // (invalid, RGB, HSV, CMYK, HSL, extended RGB) are sound.
        return left() >= 11 && m_data[m_position] <= 5 && skip(11);
    case StringType:
        return string();
    case ByteArrayType:
        return bytes();
    case BitArrayType: {
        quint32 bits;
        // Bits are packed eight to a byte and rounded up: 9 bits take (9 + 7) / 8 = 2 bytes.
        return number(bits) && skip((qint64(bits) + 7) / 8);
    }
    case MapType:
    case HashType:
        // The depth goes on unchanged, since variantMap() adds the level for its values itself.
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
        // The type must be registered under this name before the check runs, or the value is
        // refused. A null name leaves the array empty and has already failed above.
        if (QMetaType::type(name.constData()) == QMetaType::UnknownType)
            return false;
        return variant(depth + 1);
    }
    default:
        // The size of an unlisted type is unknown, so the walk could not find where the next value
        // starts.
        return false;
    }
}

} // namespace

bool isReadableVariant(QByteArray const &bytes)
{
    Walker walker(bytes);
    return walker.variant(0);
}

// A map streamed on its own has no type id or flag byte in front, so the walk starts at the entry
// count.
bool isReadableVariantMap(QByteArray const &bytes)
{
    Walker walker(bytes);
    return walker.variantMap(0);
}

} // namespace Internal
} // namespace Application
