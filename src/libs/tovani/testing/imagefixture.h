/*
 * Writes values little-endian at explicit byte offsets and reads them back the same way. The
 * setters return the object, so calls chain, and the conversion to QByteArray lets a chain be
 * returned or passed on as the image. Offsets are not checked: offset plus field width must stay
 * within the size given at construction.
 */
#pragma once

#include <QByteArray>
#include <QtEndian>

#include <cstring>

// Builds an instrument image field by field, independently of the records, so
// that tests state the layout themselves.
class ImageFixture
{
public:
    // Bytes that no setter touches stay zero.
    explicit ImageFixture(int size)
        : m_bytes(size, '\0')
    { }
    // Starts from a copy of an existing image.
    explicit ImageFixture(QByteArray const &bytes)
        : m_bytes(bytes)
    { }

    ImageFixture &u8(int offset, quint8 value)
    {
        m_bytes[offset] = char(value);
        return *this;
    }
    ImageFixture &u16(int offset, quint16 value)
    {
        qToLittleEndian(value, m_bytes.data() + offset);
        return *this;
    }
    ImageFixture &i16(int offset, qint16 value) { return u16(offset, quint16(value)); }
    ImageFixture &u32(int offset, quint32 value)
    {
        qToLittleEndian(value, m_bytes.data() + offset);
        return *this;
    }
    ImageFixture &i32(int offset, qint32 value) { return u32(offset, quint32(value)); }
    // The float's bits are copied into an integer so that the byte order is handled in u32(). For
    // example, 1.0f has the bits 0x3F800000 and is stored as 00 00 80 3F.
    ImageFixture &f32(int offset, float value)
    {
        quint32 bits;
        std::memcpy(&bits, &value, 4);
        return u32(offset, bits);
    }
    ImageFixture &f64(int offset, double value)
    {
        quint64 bits;
        std::memcpy(&bits, &value, 8);
        qToLittleEndian(bits, m_bytes.data() + offset);
        return *this;
    }
    // Copies just the bytes of the array with no terminator, so "SN42" changes four bytes.
    ImageFixture &raw(int offset, QByteArray const &bytes)
    {
        std::memcpy(m_bytes.data() + offset, bytes.constData(), size_t(bytes.size()));
        return *this;
    }
    // Size word at 0 and the end marker at `markerOffset`.
    ImageFixture &frame(int markerOffset)
    {
        // The size word has 16 bits, so it can state sizes up to 65535; 9216 is 0x2400 and is
        // stored as 00 24.
        u16(0, quint16(m_bytes.size()));
        return u16(markerOffset, 0xABCD);
    }

    QByteArray bytes() const { return m_bytes; }
    operator QByteArray() const { return m_bytes; }

    static quint16 u16At(QByteArray const &b, int offset)
    {
        return qFromLittleEndian<quint16>(b.constData() + offset);
    }
    static quint8 u8At(QByteArray const &b, int offset) { return quint8(b.at(offset)); }
    static qint16 i16At(QByteArray const &b, int offset) { return qint16(u16At(b, offset)); }
    static quint32 u32At(QByteArray const &b, int offset)
    {
        return qFromLittleEndian<quint32>(b.constData() + offset);
    }
    static float f32At(QByteArray const &b, int offset)
    {
        quint32 const bits = u32At(b, offset);
        float value;
        std::memcpy(&value, &bits, 4);
        return value;
    }
    static double f64At(QByteArray const &b, int offset)
    {
        quint64 const bits = qFromLittleEndian<quint64>(b.constData() + offset);
        double value;
        std::memcpy(&value, &bits, 8);
        return value;
    }

private:
    QByteArray m_bytes;
};
