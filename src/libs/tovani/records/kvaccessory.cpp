/*
 * Implements an accessory as a typed view of one 116-byte image. The shared macro supplies the
 * common element accessors, and the methods written out here read and write the accessory's own
 * fields at fixed offsets. Nothing is cached, so a setter's change shows in the next read.
 */
#include "kvaccessory.h"

#include <tovani/images/elementrecord.h>

namespace Tovani {

namespace {
ElementLayout const layout = { 116, 17, 56, 0 };
}

KVAccessory::KVAccessory(QByteArray const &bytes)
    : m_image(new ElementImage(layout))
{
    // The result of take() is dropped here, unlike in setData(), which returns it and asks for the
    // Full check instead of SizeAndMarker.
    m_image->take(bytes, ElementImage::SizeAndMarker);
}

// A copy from another element carries its fields but stays empty until an
// image is accepted.
KVAccessory::KVAccessory(Colorimeter::IAccessory const &other)
    : m_image(new ElementImage(layout))
{
    m_image->copyFields(other, ElementImage::NameUpToNul);
    // The kind fields are copied as numbers: an image may hold codes that the
    // enumerations do not name.
    ImageBuffer &image = m_image->image;
    // Widening to qint64 first hands clampToI16() the whole number, before anything is cut to the
    // 16-bit field.
    image.setI16(38, clampToI16(qint64(other.radiometricType())));
    image.setI16(40, clampToI16(qint64(other.photometricType())));
    image.setI16(36, clampToI16(qint64(other.type())));
    image.setU16(64, other.supportsSync() ? 1 : 0);
    image.setI16(60, clampToI16(qint64(other.calibrationSourceType())));
}

// Defined here because deleting the image needs the complete ElementImage type, which the header
// only declares.
KVAccessory::~KVAccessory() = default;

TOVANI_ELEMENT_DEFINITIONS(KVAccessory)

bool KVAccessory::setData(QByteArray const &bytes)
{
    return m_image->take(bytes, ElementImage::Full);
}

Colorimeter::AccessoryType KVAccessory::type() const
{
    // The stored code is cast without a check, so callers can receive a value that the enumeration
    // does not name.
    return Colorimeter::AccessoryType(m_image->image.i16(36));
}

void KVAccessory::setType(Colorimeter::AccessoryType type)
{
    m_image->image.setI16(36, clampToI16(qint64(type)));
}

Spectrane::RadiometricType KVAccessory::radiometricType() const
{
    return Spectrane::RadiometricType(m_image->image.i16(38));
}

void KVAccessory::setRadiometricType(Spectrane::RadiometricType type)
{
    m_image->image.setI16(38, clampToI16(qint64(type)));
}

Spectrane::PhotometricType KVAccessory::photometricType() const
{
    return Spectrane::PhotometricType(m_image->image.i16(40));
}

void KVAccessory::setPhotometricType(Spectrane::PhotometricType type)
{
    m_image->image.setI16(40, clampToI16(qint64(type)));
}

bool KVAccessory::supportsSync() const
{
    // Any non-zero word reads as true, while the setter stores just 0 or 1.
    return m_image->image.u16(64) != 0;
}

void KVAccessory::setSupportsSync(bool supported)
{
    m_image->image.setU16(64, supported ? 1 : 0);
}

Colorimeter::CalibrationSourceType KVAccessory::calibrationSourceType() const
{
    return Colorimeter::CalibrationSourceType(m_image->image.i16(60));
}

void KVAccessory::setCalibrationSourceType(Colorimeter::CalibrationSourceType type)
{
    m_image->image.setI16(60, clampToI16(qint64(type)));
}

} // namespace Tovani
