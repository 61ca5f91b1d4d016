#include "kvspeed.h"

#include <tovani/images/elementrecord.h>

namespace Tovani {

namespace {
Internal::ElementLayout const speedLayout = { 52, 17, 28, 0 };
}

KVSpeed::KVSpeed(QByteArray const &bytes)
    : m_image(new Internal::ElementImage(speedLayout))
{
    m_image->take(bytes, Internal::ElementImage::Full);
}

// A copy from another element carries its fields but stays empty until an
// image is accepted.
KVSpeed::KVSpeed(Colorimeter::ISpeed const &other)
    : m_image(new Internal::ElementImage(speedLayout))
{
    m_image->copyFields(other, Internal::ElementImage::WholeName);
}

KVSpeed::~KVSpeed() = default;

TOVANI_ELEMENT_DEFINITIONS(KVSpeed)

bool KVSpeed::setData(QByteArray const &bytes)
{
    return m_image->take(bytes, Internal::ElementImage::Full);
}

} // namespace Tovani
