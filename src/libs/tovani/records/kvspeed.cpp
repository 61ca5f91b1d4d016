#include "kvspeed.h"

#include <tovani/images/elementrecord.h>

namespace Tovani {

namespace {
ElementLayout const speedLayout = { 52, 17, 28, 0 };
}

KVSpeed::KVSpeed(QByteArray const &bytes)
    : m_image(new ElementImage(speedLayout))
{
    m_image->take(bytes, ElementImage::Full);
}

// A copy from another element carries its fields but stays empty until an
// image is accepted.
KVSpeed::KVSpeed(Colorimeter::ISpeed const &other)
    : m_image(new ElementImage(speedLayout))
{
    m_image->copyFields(other, ElementImage::WholeName);
}

KVSpeed::~KVSpeed() = default;

TOVANI_ELEMENT_DEFINITIONS(KVSpeed)

bool KVSpeed::setData(QByteArray const &bytes)
{
    return m_image->take(bytes, ElementImage::Full);
}

} // namespace Tovani
