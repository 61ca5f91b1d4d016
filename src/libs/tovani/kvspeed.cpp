#include "kvspeed.h"

namespace Tovani {

namespace {
Internal::ElementLayout const layout = { 52, 17, 28, 0 };
}

KVSpeed::KVSpeed(QByteArray const &bytes)
    : m_image(layout)
{
    m_image.take(bytes, Internal::ElementImage::Full);
}

// A copy from another element carries its fields but stays empty until an
// image is accepted.
KVSpeed::KVSpeed(Colorimeter::ISpeed const &other)
    : m_image(layout)
{
    setIdentifierIndex(other.identifierIndex());
    setDataIdentifier(other.dataIdentifier());
    setDataVersion(other.dataVersion());
    setName(other.name());
    setEnabled(other.isEnabled());
}

KVSpeed::~KVSpeed() = default;

TOVANI_ELEMENT_DEFINITIONS(KVSpeed)

bool KVSpeed::setData(QByteArray const &bytes)
{
    return m_image.take(bytes, Internal::ElementImage::Full);
}

} // namespace Tovani
