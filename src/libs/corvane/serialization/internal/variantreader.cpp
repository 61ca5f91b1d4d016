#include "variantreader.h"

#include "variantwalker.h"

#include <QMetaType>
#include <QVector>
#include <QtEndian>

#include <cstring>

namespace Application {
namespace Internal {

bool VariantReader::string(QString &text, bool key)
{
    quint32 length;
    if (!number(length))
        return false;
    if (length == nullStreamLength) {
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

bool VariantReader::bytes(QByteArray &bytes)
{
    quint32 length;
    if (!number(length))
        return false;
    if (length == nullStreamLength) {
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

namespace {

QVariantList numbersAsList(QVector<double> const &numbers)
{
    QVariantList list;
    list.reserve(numbers.size());
    for (double number : numbers)
        list.append(number);
    return list;
}

} // namespace

// A list of nothing but numbers, packed when asked for. False only for
// bytes that cannot be read; `value` stays invalid when the list is not
// such a list.
bool VariantReader::numberList(quint32 elements, int depth, QVariant &value)
{
    int const stride = 4 + 1 + 8;
    if (elements == 0 || depth + 1 > maximumVariantNesting || qint64(elements) * stride > left())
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
bool VariantReader::streamed(int start, int depth, QVariant &value)
{
    // The walker finds the value's end, waiting for each byte it looks at,
    // and the data stream reads no further than that end: the bytes after it
    // may still be arriving.
    VariantWalker walker(m_bytes, start, m_arriving, m_ready);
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

bool VariantReader::variantMap(QVariantMap &map, int depth)
{
    map.clear();
    quint32 entries;
    if (!mapEntries(entries))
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

bool VariantReader::variant(QVariant &value, int depth)
{
    if (depth > maximumVariantNesting)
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

bool VariantReader::mapEntries(quint32 &entries)
{
    return number(entries) && qint64(entries) * (4 + 5) <= left();
}

bool VariantReader::nextIs(StreamType type)
{
    return need(5) && at32(m_position) == type && m_data[m_position + 4] == 0;
}

bool VariantReader::container(quint32 &elements)
{
    if (!need(5))
        return false;
    quint32 const type = at32(m_position);
    m_position += 5;
    // A map's entries take at least a key's length and a value's kind.
    int const smallest = type == MapType ? 4 + 5 : 5;
    return number(elements) && qint64(elements) * smallest <= left();
}

} // namespace Internal
} // namespace Application
