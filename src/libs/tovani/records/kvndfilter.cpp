#include "kvndfilter.h"

#include <tovani/images/elementrecord.h>

namespace Tovani {

namespace {
ElementLayout const ndFilterLayout = { 44, 10, 20, 0 };
}

KVNDFilter::KVNDFilter(QByteArray const &bytes)
    : m_image(new ElementImage(ndFilterLayout))
{
    m_image->take(bytes, ElementImage::Full);
}

// A copy from another element carries its fields but stays empty until an
// image is accepted.
KVNDFilter::KVNDFilter(Colorimeter::INDFilter const &other)
    : m_image(new ElementImage(ndFilterLayout))
{
    m_image->copyFields(other, ElementImage::WholeName);
}

KVNDFilter::~KVNDFilter() = default;

TOVANI_ELEMENT_DEFINITIONS(KVNDFilter)

bool KVNDFilter::setData(QByteArray const &bytes)
{
    return m_image->take(bytes, ElementImage::Full);
}

} // namespace Tovani
