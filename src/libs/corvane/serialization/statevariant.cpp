/*
 * Decodes a variant by recursive descent in place of QDataStream's own operator. readVariant()
 * reads the type and null flag, then passes on to the reader for that kind; lists and maps come
 * back to it one level deeper. A failure is recorded in the stream's status and returned as false,
 * and callers stop at the first one. readStateVariant() adds the rules for a whole state: a size
 * limit, a fixed stream version and no bytes left over.
 */
#include "statevariant.h"

#include <QDataStream>
#include <QIODevice>
#include <QMap>
#include <QStringList>

namespace Application {

namespace {

constexpr int MaximumSize = 4 * 1024 * 1024;
constexpr int MaximumDepth = 16;

// The smallest encodings: a variant is at least its type and null flag, a
// map entry at least an empty key and a variant, a text at least its length.
constexpr qint64 MinimumVariant = 5;
constexpr qint64 MinimumMapEntry = 4 + MinimumVariant;
constexpr qint64 MinimumText = 4;

bool fail(QDataStream &stream, QDataStream::Status status = QDataStream::ReadCorruptData)
{
    // The first error stays as the cause. The result is false, so that callers can write `return
    // fail(...)`.
    if (stream.status() == QDataStream::Ok)
        stream.setStatus(status);
    return false;
}

// Whether `count` items of at least `size` bytes each can still follow.
bool fits(QDataStream &stream, quint32 count, qint64 size)
{
    QIODevice *const device = stream.device();
    // A sequential device cannot say how much is still to come, so the count passes and the
    // element reads find the end.
    if (!device || device->isSequential())
        return true;
    // The product is taken in 64 bits, where the largest count cannot overflow. A list of 100
    // variants needs at least 500 bytes; with 499 left it is refused before any element is read.
    return qint64(count) * size <= device->bytesAvailable();
}

// Whether the text or byte array whose length comes next fits in the bytes
// left. QDataStream reads them in steps of up to 2 MB, so a claimed length
// alone would still cost an allocation that large before the read fails.
bool lengthFits(QDataStream &stream)
{
    QIODevice *const device = stream.device();
    if (!device || device->isSequential())
        return true;
    // peek() leaves the position alone, so the real read still finds the length in front of the
    // text.
    QByteArray const head = device->peek(4);
    if (head.size() < 4)
        return true; // the read itself fails
    QDataStream lengthStream(head);
    // The second stream must read the length in the same byte order as the first, or the number
    // would be wrong.
    lengthStream.setByteOrder(stream.byteOrder());
    quint32 length = 0;
    lengthStream >> length;
    // 0xFFFFFFFF marks a null text or byte array, with no bytes after it. The 4 bytes of the
    // length were only peeked at and still count as available, so a length of 10 needs 14.
    return length == 0xFFFFFFFFu || qint64(length) <= device->bytesAvailable() - 4;
}

bool readVariant(QDataStream &stream, QVariant &variant, int depth);

bool readText(QDataStream &stream, QString &text)
{
    if (!lengthFits(stream))
        return fail(stream, QDataStream::ReadPastEnd);
    stream >> text;
    return stream.status() == QDataStream::Ok;
}

template<typename T> bool readScalar(QDataStream &stream, QVariant &variant)
{
    T value {};
    stream >> value;
    if (stream.status() != QDataStream::Ok)
        return false;
    variant = QVariant::fromValue(value);
    return true;
}

bool readList(QDataStream &stream, QVariant &variant, int depth)
{
    quint32 count = 0;
    stream >> count;
    if (stream.status() != QDataStream::Ok)
        return false;
    // Checked before the loop, so that a huge count fails at once instead of element by element.
    if (!fits(stream, count, MinimumVariant))
        return fail(stream, QDataStream::ReadPastEnd);
    QVariantList list;
    for (quint32 i = 0; i < count; ++i) {
        QVariant element;
        if (!readVariant(stream, element, depth + 1))
            return false;
        list.append(element);
    }
    variant = list;
    return true;
}

bool readMap(QDataStream &stream, QVariant &variant, int depth)
{
    quint32 count = 0;
    stream >> count;
    if (stream.status() != QDataStream::Ok)
        return false;
    if (!fits(stream, count, MinimumMapEntry))
        return fail(stream, QDataStream::ReadPastEnd);
    QVariantMap map;
    for (quint32 i = 0; i < count; ++i) {
        QString key;
        QVariant value;
        if (!readText(stream, key) || !readVariant(stream, value, depth + 1))
            return false;
        // insert() replaces, so of a key written twice only the last value stays.
        map.insert(key, value);
    }
    variant = map;
    return true;
}

bool readTextList(QDataStream &stream, QVariant &variant)
{
    quint32 count = 0;
    stream >> count;
    if (stream.status() != QDataStream::Ok)
        return false;
    if (!fits(stream, count, MinimumText))
        return fail(stream, QDataStream::ReadPastEnd);
    // Texts cannot nest, so this reader takes no depth.
    QStringList list;
    for (quint32 i = 0; i < count; ++i) {
        QString text;
        if (!readText(stream, text))
            return false;
        list.append(text);
    }
    variant = list;
    return true;
}

bool readVariant(QDataStream &stream, QVariant &variant, int depth)
{
    variant = QVariant();
    // The outermost variant has depth 0, so one at depth 16 is still read and one at 17 fails.
    // This bounds the recursion whatever the bytes say.
    if (depth > MaximumDepth)
        return fail(stream);
    quint32 type = 0;
    stream >> type;
    // The flag has to be read to reach the value but is then dropped: an int marked null comes
    // back as an ordinary int.
    if (stream.version() >= QDataStream::Qt_4_2) {
        qint8 isNull = 0;
        stream >> isNull;
    }
    if (stream.status() != QDataStream::Ok)
        return false;
    // Streams older than Qt 5 number the small integer kinds from 128 on.
    bool const qt4 = stream.version() < QDataStream::Qt_5_0;
    // The accepted range 128 to 137 becomes 31 to 40; 130, for example, becomes 33, which is
    // QMetaType::Short.
    if (qt4 && type >= 128) {
        if (type > 128 + 9)
            return fail(stream);
        type -= 97;
    }
    switch (type) {
    case QMetaType::UnknownType:
        // Before Qt 5 an invalid variant is followed by a text. It must be consumed, or the next
        // value would start at the wrong byte.
        if (qt4) {
            QString ignored;
            return readText(stream, ignored);
        }
        return true;
    case QMetaType::Bool:
        return readScalar<bool>(stream, variant);
    case QMetaType::Int:
        return readScalar<qint32>(stream, variant);
    case QMetaType::UInt:
        return readScalar<quint32>(stream, variant);
    case QMetaType::LongLong:
        return readScalar<qint64>(stream, variant);
    case QMetaType::ULongLong:
        return readScalar<quint64>(stream, variant);
    case QMetaType::Double:
        return readScalar<double>(stream, variant);
    case QMetaType::QChar:
        return readScalar<QChar>(stream, variant);
    case QMetaType::QVariantMap:
        return readMap(stream, variant, depth);
    case QMetaType::QVariantList:
        return readList(stream, variant, depth);
    case QMetaType::QString: {
        QString text;
        if (!readText(stream, text))
            return false;
        variant = text;
        return true;
    }
    case QMetaType::QStringList:
        return readTextList(stream, variant);
    case QMetaType::QByteArray: {
        if (!lengthFits(stream))
            return fail(stream, QDataStream::ReadPastEnd);
        QByteArray bytes;
        stream >> bytes;
        if (stream.status() != QDataStream::Ok)
            return false;
        variant = bytes;
        return true;
    }
    case QMetaType::Short:
        return readScalar<qint16>(stream, variant);
    case QMetaType::UShort:
        return readScalar<quint16>(stream, variant);
    // Read as qint8 but stored as char, so that the variant has the type Char and not SChar.
    case QMetaType::Char: {
        qint8 value = 0;
        stream >> value;
        if (stream.status() != QDataStream::Ok)
            return false;
        variant = QVariant::fromValue(char(value));
        return true;
    }
    case QMetaType::UChar:
        return readScalar<quint8>(stream, variant);
    default:
        // Dates, colours, hashes and user types end here with ReadCorruptData.
        return fail(stream);
    }
}

} // namespace

int maximumStateSize()
{
    return MaximumSize;
}

int maximumStateDepth()
{
    return MaximumDepth;
}

bool readPlainVariant(QDataStream &stream, QVariant &variant)
{
    if (!readVariant(stream, variant, 0)) {
        variant = QVariant();
        return false;
    }
    return true;
}

bool readStateVariant(QByteArray const &bytes, QVariant &variant)
{
    variant = QVariant();
    // A state of exactly 4194304 bytes is still read; one byte more is refused.
    if (bytes.isEmpty() || bytes.size() > MaximumSize)
        return false;
    QDataStream stream(bytes);
    stream.setVersion(QDataStream::Qt_4_8);
    // A sound variant with even one byte after it is refused, and what was read is dropped again.
    if (!readPlainVariant(stream, variant) || !stream.atEnd()) {
        variant = QVariant();
        return false;
    }
    return true;
}

QByteArray writeStateVariant(QVariant const &variant)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_4_8);
    // Qt's writer also takes kinds that readVariant() refuses, such as a date, so only plain kinds
    // can be read back.
    stream << variant;
    return bytes;
}

bool isNumber(QVariant const &variant)
{
    // Goes by the stored type and not by whether the value converts: the text "5" gives false, and
    // so does a double.
    switch (variant.userType()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

} // namespace Application
