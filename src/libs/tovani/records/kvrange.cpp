#include "kvrange.h"

#include <tovani/images/elementrecord.h>

namespace Tovani {

namespace {
ElementLayout const rangeLayout = { 52, 17, 28, 0 };
}

KVRange::KVRange(QByteArray const &bytes)
    : m_image(new ElementImage(rangeLayout))
{
    m_image->take(bytes, ElementImage::Full);
}

// A copy from another element carries its fields but stays empty until an
// image is accepted.
KVRange::KVRange(Colorimeter::IRange const &other)
    : m_image(new ElementImage(rangeLayout))
{
    m_image->copyFields(other, ElementImage::WholeName);
}

KVRange::~KVRange() = default;

TOVANI_ELEMENT_DEFINITIONS(KVRange)

bool KVRange::setData(QByteArray const &bytes)
{
    return m_image->take(bytes, ElementImage::Full);
}

} // namespace Tovani
