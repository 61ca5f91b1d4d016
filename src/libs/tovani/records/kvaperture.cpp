/*
 * Implements an aperture as a typed view of one 116-byte image, with the common accessors supplied
 * by the shared macro. The measuring kinds and the position are read from and written to fixed
 * offsets on every call.
 */
#include "kvaperture.h"

#include <tovani/images/elementrecord.h>

namespace Tovani {

namespace {
ElementLayout const apertureLayout = { 116, 17, 56, 1 };
}

KVAperture::KVAperture(QByteArray const &bytes)
    : m_image(new ElementImage(apertureLayout))
{
    m_image->take(bytes, ElementImage::SizeAndMarker);
}

// A copy from another element carries its fields but stays empty until an
// image is accepted.
KVAperture::KVAperture(Colorimeter::IAperture const &other)
    : m_image(new ElementImage(apertureLayout))
{
    m_image->copyFields(other, ElementImage::NameUpToNul);
    // During construction this virtual call runs this class's own version, so it needs the image
    // created above.
    setPosition(other.position());
}

KVAperture::~KVAperture() = default;

TOVANI_ELEMENT_DEFINITIONS(KVAperture)

bool KVAperture::setData(QByteArray const &bytes)
{
    return m_image->take(bytes, ElementImage::Full);
}

Spectrane::RadiometricType KVAperture::radiometricType() const
{
    // Cast without a check: the image may hold a code that the enumeration does not name.
    return Spectrane::RadiometricType(m_image->image.i16(38));
}

void KVAperture::setRadiometricType(Spectrane::RadiometricType type)
{
    m_image->image.setI16(38, clampToI16(qint64(type)));
}

Spectrane::PhotometricType KVAperture::photometricType() const
{
    return Spectrane::PhotometricType(m_image->image.i16(40));
}

void KVAperture::setPhotometricType(Spectrane::PhotometricType type)
{
    m_image->image.setI16(40, clampToI16(qint64(type)));
}

short KVAperture::position() const
{
    return m_image->image.i16(70);
}

void KVAperture::setPosition(short position)
{
    // No clamping is needed, since a short already fits the 16-bit field.
    m_image->image.setI16(70, position);
}

} // namespace Tovani
