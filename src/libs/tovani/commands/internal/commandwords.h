#pragma once

#include <QByteArray>
#include <QDataStream>
#include <QIODevice>

namespace Tovani {
namespace Internal {

// A 16-bit value as the meter's commands carry it: little-endian (an index,
// a part number, an argument).
inline QByteArray commandWord(qint16 value)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setByteOrder(QDataStream::LittleEndian);
    stream << value;
    return bytes;
}

// The first two bytes of a reply as a signed 16-bit value, little-endian: a
// status word, a measurement status code.
inline qint16 replyWord(QByteArray const &reply)
{
    qint16 value = 0;
    QDataStream stream(reply);
    stream.setByteOrder(QDataStream::LittleEndian);
    stream >> value;
    return value;
}

} // namespace Internal
} // namespace Tovani
