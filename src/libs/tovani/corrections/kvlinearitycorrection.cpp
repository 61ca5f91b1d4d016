/*
 * Keeps a linearity correction image in one byte buffer and hands out its three zone tables as
 * separate shared records. setData() checks the bytes, copies them into the buffer and cuts three
 * records out of it; data() runs the other way, writing the records' tables back over the buffer
 * before returning it. The text, aperture and accessory accessors work on the buffer directly. The
 * records have buffers of their own, so a changed table reaches the image when data() is called.
 */
#include "kvlinearitycorrection.h"

#include <tovani/images/imagebuffer.h>

#include "kvlinearityzonecorrection.h"

#include <tovani/images/correctionimage.h>

namespace Tovani {

namespace {
int const linearityCorrectionMarkerOffset = 468;
int const linearityCorrectionAccessoryOffset = 32;
int const apertureOffset = 34;
// Each table takes 108 bytes, so they lie back to back: 36 + 108 = 144, 144 + 108 = 252, and the
// last ends at 360, before the marker at 468.
int const linearityCorrectionZoneOffsets[3] = { 36, 144, 252 };
} // namespace

KVLinearityCorrection::KVLinearityCorrection(QByteArray const &data)
    : m_image(new ImageBuffer(ImageSize))
{
    // setData() returns early on empty bytes without touching the buffer, so the empty image must
    // be in place first.
    makeEmpty();
    KVLinearityCorrection::setData(data);
}

KVLinearityCorrection::~KVLinearityCorrection() = default;

void KVLinearityCorrection::makeEmpty()
{
    m_image->clear();
    m_image->setU16(0, ImageSize);
    m_image->setU16(linearityCorrectionMarkerOffset, EndMarker);
    m_empty = true;
}

bool KVLinearityCorrection::isEmpty() const
{
    return m_empty;
}

// The live zone records may have been changed since the image was taken:
// their tables are copied back first.
QByteArray KVLinearityCorrection::data() const
{
    for (int i = 0; i < 3; ++i) {
        if (!m_zones[i])
            continue;
        QByteArray const zone = m_zones[i]->data();
        if (zone.size() == KVLinearityZoneCorrection::ImageSize)
            m_image->write(linearityCorrectionZoneOffsets[i], zone);
    }
    return m_image->bytes();
}

QByteArray KVLinearityCorrection::serialNumber() const
{
    return textFieldBytes(*m_image, 8, 9);
}

QByteArray KVLinearityCorrection::model() const
{
    return textFieldBytes(*m_image, 17, 9);
}

bool KVLinearityCorrection::setData(QByteArray const &bytes)
{
    // Records of the previous image must be gone before bytes are refused, otherwise data() would
    // copy their tables into the emptied buffer. Pointers already handed out stay valid but no
    // longer feed this image.
    for (auto &zone : m_zones)
        zone.reset();
    if (bytes.isEmpty())
        return false;
    if (!isImage(bytes, ImageSize, linearityCorrectionMarkerOffset)) {
        makeEmpty();
        return false;
    }
    m_image->assign(bytes);
    for (int i = 0; i < 3; ++i) {
        // The record's type is its index: 0 exposure, 1 temperature, 2 level.
        m_zones[i] = QSharedPointer<KVLinearityZoneCorrection>::create(
            i,
            m_image->mid(linearityCorrectionZoneOffsets[i], KVLinearityZoneCorrection::ImageSize));
    }
    m_empty = false;
    return true;
}

void KVLinearityCorrection::resetData() { }

void KVLinearityCorrection::setSerialNumber(QByteArray const &serialNumber)
{
    setTextFieldBytes(*m_image, 8, 9, serialNumber);
}

void KVLinearityCorrection::setModel(QByteArray const &model)
{
    setTextFieldBytes(*m_image, 17, 9, model);
}

// The fields are 16 bits wide: indices beyond them are clamped, not wrapped.
void KVLinearityCorrection::setApertureUsed(int index)
{
    quint16 const value = clampToU16(qint64(index));
    if (m_image->u16(apertureOffset) != value)
        m_image->setU16(apertureOffset, value);
}

void KVLinearityCorrection::setAccessoryUsed(int index)
{
    quint16 const value = clampToU16(qint64(index));
    if (m_image->u16(linearityCorrectionAccessoryOffset) != value)
        m_image->setU16(linearityCorrectionAccessoryOffset, value);
}

Colorimeter::SensorId KVLinearityCorrection::sensor() const
{
    return Colorimeter::SensorId(0);
}
int KVLinearityCorrection::apertureUsed() const
{
    return m_image->u16(apertureOffset);
}
int KVLinearityCorrection::accessoryUsed() const
{
    return m_image->u16(linearityCorrectionAccessoryOffset);
}

// Null until setData() has accepted an image; the same holds for the other two tables.
QSharedPointer<Colorimeter::ILinearityZoneCorrection> KVLinearityCorrection::exposureLinearity()
{
    return m_zones[0];
}

QSharedPointer<Colorimeter::ILinearityZoneCorrection> KVLinearityCorrection::temperatureLinearity()
{
    return m_zones[1];
}

QSharedPointer<Colorimeter::ILinearityZoneCorrection> KVLinearityCorrection::levelLinearity()
{
    return m_zones[2];
}

} // namespace Tovani
