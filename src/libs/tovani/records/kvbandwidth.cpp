#include "kvbandwidth.h"

#include <tovani/images/elementrecord.h>

namespace Tovani {

namespace {
ElementLayout const bandwidthLayout = { 116, 17, 56, 0 };
}

KVBandwidth::KVBandwidth(QByteArray const &bytes)
    : m_image(new ElementImage(bandwidthLayout))
{
    m_image->take(bytes, ElementImage::SizeOnly);
}

// A copy from another element carries its fields but stays empty until an
// image is accepted.
KVBandwidth::KVBandwidth(Colorimeter::IBandwidth const &other)
    : m_image(new ElementImage(bandwidthLayout))
{
    m_image->copyFields(other, ElementImage::NameUpToNul);
    setPosition(other.position());
}

KVBandwidth::~KVBandwidth() = default;

TOVANI_ELEMENT_DEFINITIONS(KVBandwidth)

bool KVBandwidth::setData(QByteArray const &bytes)
{
    return m_image->take(bytes, ElementImage::Full);
}

short KVBandwidth::position() const
{
    return m_image->image.i16(70);
}

void KVBandwidth::setPosition(short position)
{
    m_image->image.setI16(70, position);
}

} // namespace Tovani
