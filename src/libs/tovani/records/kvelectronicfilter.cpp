#include "kvelectronicfilter.h"

#include <tovani/images/elementrecord.h>

namespace Tovani {

namespace {
ElementLayout const electronicFilterLayout = { 52, 17, 28, 0 };
}

KVElectronicFilter::KVElectronicFilter(QByteArray const &bytes)
    : m_image(new ElementImage(electronicFilterLayout))
{
    m_image->take(bytes, ElementImage::Full);
}

// A copy from another element carries its fields but stays empty until an
// image is accepted.
KVElectronicFilter::KVElectronicFilter(Colorimeter::IElectronicFilter const &other)
    : m_image(new ElementImage(electronicFilterLayout))
{
    m_image->copyFields(other, ElementImage::WholeName);
}

KVElectronicFilter::~KVElectronicFilter() = default;

TOVANI_ELEMENT_DEFINITIONS(KVElectronicFilter)

bool KVElectronicFilter::setData(QByteArray const &bytes)
{
    return m_image->take(bytes, ElementImage::Full);
}

} // namespace Tovani
