#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace Tovani {

// A fixed-size instrument image. Every access is checked against the image:
// a read outside it gives 0 (or an empty value), a write outside it is
// dropped, so no offset or index computed from outside input can reach past
// the buffer. Multi-byte fields are little-endian.
class ImageBuffer
{
public:
    explicit ImageBuffer(int size = 0);
    // Copies are deep: the storage of an image is never shared, so its
    // address stays the same for the image's lifetime (views into it rely on
    // that).
    ImageBuffer(ImageBuffer const &other);
    ImageBuffer &operator=(ImageBuffer const &other);

    int size() const { return m_bytes.size(); }
    // A deep copy of the image.
    QByteArray bytes() const;

    bool contains(int offset, int width) const;

    // Copies the bytes over the whole image, in place; false (and nothing
    // changed) when the byte count is not the image size.
    bool assign(QByteArray const &bytes);
    void clear();
    void fill(int offset, int width, char value);

    quint8 u8(int offset) const;
    quint16 u16(int offset) const;
    qint16 i16(int offset) const { return qint16(u16(offset)); }
    quint32 u32(int offset) const;
    qint32 i32(int offset) const { return qint32(u32(offset)); }
    float f32(int offset) const;
    double f64(int offset) const;

    void setU8(int offset, quint8 value);
    void setU16(int offset, quint16 value);
    void setI16(int offset, qint16 value) { setU16(offset, quint16(value)); }
    void setU32(int offset, quint32 value);
    void setI32(int offset, qint32 value) { setU32(offset, quint32(value)); }
    void setF32(int offset, float value);
    void setF64(int offset, double value);

    // Text fields go through the core conversion with the field's full width.
    QString text(int offset, int width) const;
    void setText(int offset, int width, QString const &text);

    QByteArray mid(int offset, int width) const;
    // Copies at most `width` bytes of `bytes` to `offset`; bytes that would
    // land outside the image are dropped.
    void write(int offset, QByteArray const &bytes, int width);
    void write(int offset, QByteArray const &bytes) { write(offset, bytes, bytes.size()); }

    // Raw access to a whole field, or null when the field is not inside.
    char *field(int offset, int width);
    char const *field(int offset, int width) const;

private:
    QByteArray m_bytes;
};

constexpr quint16 EndMarker = 0xABCD;

// Reads a little-endian word of a byte array; 0 outside it.
quint16 wordAt(QByteArray const &bytes, int offset);
quint32 dwordAt(QByteArray const &bytes, int offset);

// The usual acceptance test of an image: exact size, size word, end marker.
bool isImage(QByteArray const &bytes, int size, int markerOffset);

// Narrowing to single precision without undefined behaviour for values beyond
// the float range (they become infinities, as IEEE narrowing does).
float toFloat(double value);

// The fuzzy store test of the factor setters: the values shifted by one are
// compared in single precision with a tolerance of 1/100000 of the smaller.
bool fuzzyEqualShifted(float stored, float value);

// Clamps to the range of an unsigned or signed 16-bit field; NaN gives 0.
quint16 clampToU16(double value);
quint16 clampToU16(qint64 value);
qint16 clampToI16(qint64 value);

// Seconds since 1970-01-01 UTC as kept in the images.
QDateTime timeFromSeconds(quint32 seconds);
quint32 secondsFromTime(QDateTime const &time);

// Text of a QByteArray value (serial number, model) up to its first zero byte.
QString textOfBytes(QByteArray const &bytes);
// A text cut before its first NUL character.
QString cutAtNul(QString const &text);

} // namespace Tovani

namespace Tovani {

// Decimal text of an identifier word, and back: text that is no decimal
// number within the signed 16-bit range gives 0.
QByteArray identifierText(qint16 value);
qint16 identifierFromText(QByteArray const &text);

} // namespace Tovani
