/*
 * Implements bounds-checked access to a fixed-size byte image, plus the conversions used for its
 * fields. Typed reads and writes get their pointer from field(), which returns null for a range
 * that does not fit, and the callers turn that into a zero or a dropped write. The free functions
 * narrow numbers, times and text to what a field can hold, with a defined result for values out of
 * range.
 */
#include "imagebuffer.h"

#include <core/stringconversion.h>

#include <QtEndian>

#include <cmath>
#include <cstring>
#include <limits>

namespace Tovani {

ImageBuffer::ImageBuffer(int size)
    : m_bytes(qMax(size, 0), '\0')
{ }

// Building from pointer and size copies the bytes. Plain QByteArray copying would share them, and
// the next write would then detach and move the storage.
ImageBuffer::ImageBuffer(ImageBuffer const &other)
    : m_bytes(other.m_bytes.constData(), other.m_bytes.size())
{ }

ImageBuffer &ImageBuffer::operator=(ImageBuffer const &other)
{
    if (this != &other) {
        // Equal sizes are copied in place, so pointers into this image stay valid. A different
        // size replaces the storage and ends them.
        if (other.m_bytes.size() == m_bytes.size())
            std::memcpy(m_bytes.data(), other.m_bytes.constData(), size_t(m_bytes.size()));
        else
            m_bytes = QByteArray(other.m_bytes.constData(), other.m_bytes.size());
    }
    return *this;
}

QByteArray ImageBuffer::bytes() const
{
    return QByteArray(m_bytes.constData(), m_bytes.size());
}

bool ImageBuffer::contains(int offset, int width) const
{
    // The sum is made in 64 bits because offset 2147483647 plus width 1 would overflow an int.
    return offset >= 0 && width >= 0 && qint64(offset) + width <= m_bytes.size();
}

bool ImageBuffer::assign(QByteArray const &bytes)
{
    if (bytes.size() != m_bytes.size())
        return false;
    if (!bytes.isEmpty())
        std::memcpy(m_bytes.data(), bytes.constData(), size_t(bytes.size()));
    return true;
}

void ImageBuffer::clear()
{
    m_bytes.fill('\0');
}

void ImageBuffer::fill(int offset, int width, char value)
{
    if (char *p = field(offset, width))
        std::memset(p, value, size_t(width));
}

// data() would detach shared storage; as the storage is unshared, the address returned here stays
// the same between calls.
char *ImageBuffer::field(int offset, int width)
{
    if (!contains(offset, width))
        return nullptr;
    return m_bytes.data() + offset;
}

char const *ImageBuffer::field(int offset, int width) const
{
    if (!contains(offset, width))
        return nullptr;
    return m_bytes.constData() + offset;
}

quint8 ImageBuffer::u8(int offset) const
{
    char const *p = field(offset, 1);
    return p ? quint8(*p) : 0;
}

quint16 ImageBuffer::u16(int offset) const
{
    char const *p = field(offset, 2);
    return p ? qFromLittleEndian<quint16>(p) : 0;
}

quint32 ImageBuffer::u32(int offset) const
{
    char const *p = field(offset, 4);
    return p ? qFromLittleEndian<quint32>(p) : 0;
}

float ImageBuffer::f32(int offset) const
{
    quint32 const bits = u32(offset);
    float value;
    // memcpy moves the bit pattern without breaking the aliasing rules. Outside the image the bits
    // are 0, which is 0.0f.
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

double ImageBuffer::f64(int offset) const
{
    char const *p = field(offset, 8);
    if (!p)
        return 0.0;
    quint64 const bits = qFromLittleEndian<quint64>(p);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

void ImageBuffer::setU8(int offset, quint8 value)
{
    if (char *p = field(offset, 1))
        *p = char(value);
}

void ImageBuffer::setU16(int offset, quint16 value)
{
    if (char *p = field(offset, 2))
        qToLittleEndian(value, p);
}

void ImageBuffer::setU32(int offset, quint32 value)
{
    if (char *p = field(offset, 4))
        qToLittleEndian(value, p);
}

void ImageBuffer::setF32(int offset, float value)
{
    quint32 bits;
    std::memcpy(&bits, &value, sizeof bits);
    setU32(offset, bits);
}

void ImageBuffer::setF64(int offset, double value)
{
    quint64 bits;
    std::memcpy(&bits, &value, sizeof bits);
    if (char *p = field(offset, 8))
        qToLittleEndian(bits, p);
}

QString ImageBuffer::text(int offset, int width) const
{
    char const *p = field(offset, width);
    if (!p)
        return QString();
    return Core::StringConversion::fromChar(reinterpret_cast<unsigned char const *>(p), width);
}

void ImageBuffer::setText(int offset, int width, QString const &text)
{
    if (char *p = field(offset, width))
        Core::StringConversion::toChar(text, reinterpret_cast<unsigned char *>(p), width);
}

QByteArray ImageBuffer::mid(int offset, int width) const
{
    if (!contains(offset, width))
        return QByteArray();
    // A deep copy: the storage is never shared (see the copy constructor).
    return QByteArray(m_bytes.constData() + offset, width);
}

// Unlike the typed setters, which drop a field that does not fit whole, this keeps the part that
// fits: 4 bytes written at offset 8 of a 10-byte image store the first 2.
void ImageBuffer::write(int offset, QByteArray const &bytes, int width)
{
    if (offset < 0 || offset >= m_bytes.size())
        return;
    int const count = qMin(qMin(width, bytes.size()), m_bytes.size() - offset);
    if (count > 0)
        std::memcpy(m_bytes.data() + offset, bytes.constData(), size_t(count));
}

quint16 wordAt(QByteArray const &bytes, int offset)
{
    if (offset < 0 || qint64(offset) + 2 > bytes.size())
        return 0;
    return qFromLittleEndian<quint16>(bytes.constData() + offset);
}

quint32 dwordAt(QByteArray const &bytes, int offset)
{
    if (offset < 0 || qint64(offset) + 4 > bytes.size())
        return 0;
    return qFromLittleEndian<quint32>(bytes.constData() + offset);
}

// The size word holds the low 16 bits of the size, so a 70000-byte image is expected to carry
// 4464.
bool isImage(QByteArray const &bytes, int size, int markerOffset)
{
    return bytes.size() == size && wordAt(bytes, 0) == quint16(size)
        && wordAt(bytes, markerOffset) == EndMarker;
}

// The range is tested before the cast, since casting a double beyond the float range is undefined.
// NaN fails both comparisons and reaches the cast.
float toFloat(double value)
{
    if (value > double(std::numeric_limits<float>::max()))
        return std::numeric_limits<float>::infinity();
    if (value < -double(std::numeric_limits<float>::max()))
        return -std::numeric_limits<float>::infinity();
    return float(value); // NaN stays NaN
}

// The shift gives values near zero a usable tolerance. Stored 0 against 0.000005 compares 0.5 with
// 1 and counts as equal; against 0.00002 it compares 2 with 1 and counts as different.
bool fuzzyEqualShifted(float stored, float value)
{
    float const a = stored + 1.0f;
    float const b = value + 1.0f;
    return std::fabs(a - b) * 100000.f <= qMin(std::fabs(a), std::fabs(b));
}

quint16 clampToU16(double value)
{
    // Written as a negated test so that NaN also lands here and does not reach the integer cast.
    // Fractions are cut off: 12.9 gives 12.
    if (!(value > 0.0))
        return 0;
    if (value >= 65535.0)
        return 65535;
    return quint16(value);
}

quint16 clampToU16(qint64 value)
{
    return quint16(qBound<qint64>(0, value, 65535));
}

qint16 clampToI16(qint64 value)
{
    return qint16(qBound<qint64>(-32768, value, 32767));
}

QDateTime timeFromSeconds(quint32 seconds)
{
    return QDateTime::fromSecsSinceEpoch(qint64(seconds), Qt::UTC);
}

// An invalid time, one before 1970 and one too late for 32 bits all give 0xFFFFFFFF.
quint32 secondsFromTime(QDateTime const &time)
{
    if (!time.isValid())
        return std::numeric_limits<quint32>::max();
    qint64 const seconds = time.toSecsSinceEpoch();
    if (seconds < 0 || seconds > qint64(std::numeric_limits<quint32>::max()))
        return std::numeric_limits<quint32>::max();
    return quint32(seconds);
}

QString textOfBytes(QByteArray const &bytes)
{
    int const end = bytes.indexOf('\0');
    return QString::fromLatin1(end < 0 ? bytes : bytes.left(end));
}

QString cutAtNul(QString const &text)
{
    int const end = text.indexOf(QChar(0));
    return end < 0 ? text : text.left(end);
}

} // namespace Tovani

namespace Tovani {

QByteArray identifierText(qint16 value)
{
    return QByteArray::number(int(value), 10);
}

// A result of 0 can mean the text "0" or text that was refused, such as "40000"; callers cannot
// tell them apart.
qint16 identifierFromText(QByteArray const &text)
{
    bool ok = false;
    short const value = text.toShort(&ok, 10);
    return ok ? value : 0;
}

} // namespace Tovani
