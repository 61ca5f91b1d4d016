/*
 * Pairs a filter's byte image with a filter type held beside it. The element image decides which
 * bytes are accepted, and the type is then kept, set or dropped according to that answer.
 */
#include "kvfilter.h"

#include <tovani/images/elementrecord.h>

namespace Tovani {

namespace {
ElementLayout const filterLayout = { 52, 17, 28, 0 };
}

KVFilter::KVFilter(Colorimeter::FilterType type, QByteArray const &bytes)
    : m_image(new ElementImage(filterLayout))
{
    // A refused image leaves the type at its initial -1.
    if (m_image->take(bytes, ElementImage::SizeAndMarker))
        m_filterType = int(type);
}

// A copy from another element carries its fields but stays empty until an
// image is accepted.
KVFilter::KVFilter(Colorimeter::IFilter const &other)
    : m_image(new ElementImage(filterLayout))
{
    m_image->copyFields(other, ElementImage::WholeName);
    m_filterType = int(other.filterType());
    m_image->image.setU16(m_image->markerOffset(), EndMarker);
}

KVFilter::~KVFilter() = default;

TOVANI_ELEMENT_DEFINITIONS(KVFilter)

bool KVFilter::setData(QByteArray const &bytes)
{
    if (m_image->take(bytes, ElementImage::Full))
        return true;
    // The type belonged to the former image, so refused bytes drop it, while accepted ones keep
    // it.
    m_filterType = -1;
    return false;
}

Colorimeter::FilterType KVFilter::filterType() const
{
    return Colorimeter::FilterType(m_filterType);
}

void KVFilter::setFilterType(Colorimeter::FilterType type)
{
    m_filterType = int(type);
}

} // namespace Tovani
