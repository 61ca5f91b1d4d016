#include "variantstreamcheck.h"

#include "../variantcheck.h"

#include <QBuffer>
#include <QByteArray>
#include <QDataStream>
#include <QMetaType>
#include <QVariant>
#include <QVector>
#include <QtEndian>

#include <array>
#include <cstring>
#include <memory>

namespace Application {
namespace Internal {

namespace {

int const maximumNesting = 64;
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

// Whether the bytes before `end` are there to be looked at: with `arriving`,
// bytes still being filled are waited for and `ready` moves on to what has
// come. False when they cannot come.
bool arrived(ArrivingBytes *arriving, int &ready, qint64 end)
{
    if (end <= ready)
        return true;
    if (arriving)
        ready = arriving->waitFor(int(end));
    return end <= ready;
}

class Walker
{
public:
    // With `arriving`, the bytes from `ready` on are still being filled:
    // each is waited for before it is looked at.
    explicit Walker(QByteArray const &bytes, int position = 0, ArrivingBytes *arriving = nullptr,
                    int ready = 0)
        : m_data(reinterpret_cast<unsigned char const *>(bytes.constData()))
        , m_size(bytes.size())
        , m_position(position)
        , m_arriving(arriving)
        , m_ready(arriving ? ready : bytes.size())
    { }

    bool variant(int depth);
    bool variantMap(int depth);
    int position() const { return m_position; }

private:
    int left() const { return m_size - m_position; }
    // The next `count` bytes, which the bytes hold, are there to be looked
    // at; false when they cannot come.
    bool there(qint64 count) { return arrived(m_arriving, m_ready, qint64(m_position) + count); }
    bool skip(qint64 count)
    {
        if (count < 0 || count > left())
            return false;
        m_position += int(count);
        return true;
    }
    bool number(quint32 &value)
    {
        if (left() < 4 || !there(4))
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
        if (qint64(length) > left() || (out && !there(length)))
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
        return length % 2 == 0 && skip(length);
    }
    // A container's element count, which cannot exceed what the bytes left
    // hold at `smallest` bytes per element.
    bool count(quint32 &elements, int smallest)
    {
        return number(elements) && qint64(elements) * smallest <= left();
    }

    unsigned char const *m_data;
    int m_size;
    int m_position;
    ArrivingBytes *m_arriving;
    int m_ready; // the bytes there to be looked at, from the start
};

bool Walker::variantMap(int depth)
{
    quint32 entries;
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
    case FloatType:
        return skip(8);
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
        if (QMetaType::type(name.constData()) == QMetaType::UnknownType)
            return false;
        return variant(depth + 1);
    }
    default:
        return false;
    }
}

// Builds what the walker accepts, in the same pass that checks it: the
// values states are mostly made of (numbers, text, bytes, lists and maps)
// straight from the bytes, every other value through Qt's data stream once
// the walker has accepted it there. The result is what Qt's data stream
// reads from the same bytes.
class Reader
{
public:
    Reader(QByteArray const &bytes, int position, bool packNumbers, ArrivingBytes *arriving)
        : m_bytes(bytes)
        , m_data(reinterpret_cast<unsigned char const *>(bytes.constData()))
        , m_size(bytes.size())
        , m_position(position)
        , m_packNumbers(packNumbers)
        , m_arriving(arriving)
        , m_ready(arriving ? 0 : bytes.size())
    { }

    bool variant(QVariant &value, int depth);
    bool variantMap(QVariantMap &map, int depth);

private:
    int left() const { return m_size - m_position; }
    // The next `count` bytes, which the bytes must hold, are there to be
    // read: bytes still arriving are waited for. False when they cannot come.
    bool need(qint64 count)
    {
        return count <= left() && arrived(m_arriving, m_ready, qint64(m_position) + count);
    }
    quint32 at32(int position) const
    {
        return quint32(m_data[position]) << 24 | quint32(m_data[position + 1]) << 16
            | quint32(m_data[position + 2]) << 8 | quint32(m_data[position + 3]);
    }
    quint64 at64(int position) const { return quint64(at32(position)) << 32 | at32(position + 4); }
    bool number(quint32 &value)
    {
        if (!need(4))
            return false;
        value = at32(m_position);
        m_position += 4;
        return true;
    }
    bool number64(quint64 &value)
    {
        if (!need(8))
            return false;
        value = at64(m_position);
        m_position += 8;
        return true;
    }
    bool string(QString &text, bool key);
    bool bytes(QByteArray &bytes);
    bool numberList(quint32 elements, int depth, QVariant &value);
    bool streamed(int start, int depth, QVariant &value);

    // Map keys repeat from record to record: each distinct key is decoded
    // once and shared.
    struct Key
    {
        QByteArray raw;
        QString text;
    };

    QByteArray const &m_bytes;
    unsigned char const *m_data;
    int m_size;
    int m_position;
    bool m_packNumbers;
    ArrivingBytes *m_arriving;
    int m_ready; // the bytes there to be read, from the start
    std::array<Key, 64> m_keys;
    std::unique_ptr<QBuffer> m_buffer;
    std::unique_ptr<QDataStream> m_stream;
};

bool Reader::string(QString &text, bool key)
{
    quint32 length;
    if (!number(length))
        return false;
    if (length == nullLength) {
        text = QString();
        return true;
    }
    if (length % 2 != 0 || !need(length))
        return false;
    if (length == 0) {
        text = QString(QLatin1String(""));
        return true;
    }
    unsigned char const *raw = m_data + m_position;
    m_position += int(length);
    Key *cached = nullptr;
    if (key && length <= 256) {
        cached = &m_keys[qHashBits(raw, length) % m_keys.size()];
        if (cached->raw.size() == int(length)
            && std::memcmp(cached->raw.constData(), raw, length) == 0) {
            text = cached->text;
            return true;
        }
    }
    text = QString(int(length / 2), Qt::Uninitialized);
    QChar *out = text.data();
    for (quint32 i = 0; i < length / 2; ++i)
        out[i] = QChar(ushort(raw[2 * i] << 8 | raw[2 * i + 1]));
    if (cached) {
        cached->raw = QByteArray(reinterpret_cast<char const *>(raw), int(length));
        cached->text = text;
    }
    return true;
}

bool Reader::bytes(QByteArray &bytes)
{
    quint32 length;
    if (!number(length))
        return false;
    if (length == nullLength) {
        bytes = QByteArray();
        return true;
    }
    if (!need(length))
        return false;
    bytes = length == 0
        ? QByteArray("")
        : QByteArray(reinterpret_cast<char const *>(m_data + m_position), int(length));
    m_position += int(length);
    return true;
}

QVariantList numbersAsList(QVector<double> const &numbers)
{
    QVariantList list;
    list.reserve(numbers.size());
    for (double number : numbers)
        list.append(number);
    return list;
}

// A list of nothing but numbers, packed when asked for. False only for
// bytes that cannot be read; `value` stays invalid when the list is not
// such a list.
bool Reader::numberList(quint32 elements, int depth, QVariant &value)
{
    int const stride = 4 + 1 + 8;
    if (elements == 0 || depth + 1 > maximumNesting || qint64(elements) * stride > left())
        return true;
    if (!need(qint64(elements) * stride))
        return false;
    // One pass: the numbers are taken while the kinds are checked.
    QVector<double> numbers(static_cast<int>(elements));
    double *out = numbers.data();
    unsigned char const *at = m_data + m_position;
    // Each element is its type (a big-endian double type), a zero null mark
    // and the big-endian bits of the number.
    quint32 const doubleKind = qToBigEndian(quint32(DoubleType));
    for (quint32 i = 0; i < elements; ++i, at += stride) {
        quint32 kind;
        std::memcpy(&kind, at, sizeof kind);
        if (kind != doubleKind || at[4] != 0)
            return true;
        quint64 const bits = qFromBigEndian<quint64>(at + 5);
        std::memcpy(out + i, &bits, sizeof bits);
    }
    static bool const converts = [] {
        // Readers of a packed list see it as the list it was written as.
        if (!QMetaType::hasRegisteredConverterFunction<QVector<double>, QVariantList>())
            QMetaType::registerConverter<QVector<double>, QVariantList>(&numbersAsList);
        return true;
    }();
    Q_UNUSED(converts)
    m_position += int(elements) * stride;
    value = QVariant::fromValue(numbers);
    return true;
}

// A value read as Qt's data stream reads it, after the walker accepted it.
bool Reader::streamed(int start, int depth, QVariant &value)
{
    // The walker finds the value's end, waiting for each byte it looks at,
    // and the data stream reads no further than that end: the bytes after it
    // may still be arriving.
    Walker walker(m_bytes, start, m_arriving, m_ready);
    if (!walker.variant(depth) || !need(walker.position() - m_position))
        return false;
    if (!m_stream) {
        m_buffer.reset(new QBuffer(const_cast<QByteArray *>(&m_bytes)));
        // Unbuffered: a read ahead would take bytes that have not arrived.
        m_buffer->open(QIODevice::ReadOnly | QIODevice::Unbuffered);
        m_stream.reset(new QDataStream(m_buffer.get()));
        m_stream->setVersion(QDataStream::Qt_4_8);
    }
    if (!m_buffer->seek(start))
        return false;
    m_stream->resetStatus();
    QVariant read;
    *m_stream >> read;
    if (m_stream->status() != QDataStream::Ok || m_buffer->pos() != walker.position())
        return false;
    value = read;
    m_position = walker.position();
    return true;
}

bool Reader::variantMap(QVariantMap &map, int depth)
{
    map.clear();
    quint32 entries;
    if (!number(entries) || qint64(entries) * (4 + 5) > left())
        return false;
    for (quint32 i = 0; i < entries; ++i) {
        QString key;
        QVariant value;
        if (!string(key, true) || !variant(value, depth + 1))
            return false;
        // As Qt's data stream does: a key written twice stands twice.
        QT_WARNING_PUSH
        QT_WARNING_DISABLE_DEPRECATED
        map.insertMulti(key, value);
        QT_WARNING_POP
    }
    return true;
}

bool Reader::variant(QVariant &value, int depth)
{
    if (depth > maximumNesting)
        return false;
    int const start = m_position;
    quint32 type;
    if (!number(type) || !need(1))
        return false;
    bool const null = m_data[m_position] != 0;
    m_position += 1;
    if (type == InvalidType) {
        QString ignored;
        value = QVariant();
        return string(ignored, false);
    }
    // A value marked null keeps that mark only when Qt builds it.
    if (null)
        return streamed(start, depth, value);
    switch (type) {
    case BoolType:
        if (!need(1))
            return false;
        value = QVariant(m_data[m_position] != 0);
        m_position += 1;
        return true;
    case IntType:
    case UIntType: {
        quint32 number32;
        if (!number(number32))
            return false;
        value = type == IntType ? QVariant(qint32(number32)) : QVariant(number32);
        return true;
    }
    case LongLongType:
    case ULongLongType:
    case DoubleType: {
        quint64 bits;
        if (!number64(bits))
            return false;
        if (type == DoubleType) {
            double number;
            std::memcpy(&number, &bits, sizeof number);
            value = QVariant(number);
        } else {
            value = type == LongLongType ? QVariant(qint64(bits)) : QVariant(bits);
        }
        return true;
    }
    case StringType: {
        QString text;
        if (!string(text, false))
            return false;
        value = QVariant(text);
        return true;
    }
    case ByteArrayType: {
        QByteArray data;
        if (!bytes(data))
            return false;
        value = QVariant(data);
        return true;
    }
    case MapType: {
        QVariantMap map;
        if (!variantMap(map, depth))
            return false;
        value = QVariant(map);
        return true;
    }
    case ListType: {
        quint32 elements;
        if (!number(elements) || qint64(elements) * 5 > left())
            return false;
        if (m_packNumbers) {
            value = QVariant();
            if (!numberList(elements, depth, value))
                return false;
            if (value.isValid())
                return true;
        }
        QVariantList list;
        list.reserve(int(elements));
        for (quint32 i = 0; i < elements; ++i) {
            QVariant element;
            if (!variant(element, depth + 1))
                return false;
            list.append(element);
        }
        value = QVariant(list);
        return true;
    }
    default:
        return streamed(start, depth, value);
    }
}

} // namespace

bool readVariantMap(QByteArray const &bytes, int position, QVariantMap &map, bool packNumbers,
                    ArrivingBytes *arriving)
{
    map.clear();
    if (position < 0 || position > bytes.size())
        return false;
    Reader reader(bytes, position, packNumbers, arriving);
    if (!reader.variantMap(map, 0)) {
        map.clear();
        return false;
    }
    return true;
}

bool isReadableVariant(QByteArray const &bytes)
{
    Walker walker(bytes);
    return walker.variant(0);
}

bool isReadableVariantMap(QByteArray const &bytes)
{
    Walker walker(bytes);
    return walker.variantMap(0);
}

} // namespace Internal
} // namespace Application
