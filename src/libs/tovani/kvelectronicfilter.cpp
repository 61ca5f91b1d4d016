#include "kvelectronicfilter.h"

namespace Tovani {

namespace {
Internal::ElementLayout const layout = { 52, 17, 28, 0 };
}

KVElectronicFilter::KVElectronicFilter(QByteArray const &bytes)
    : m_image(layout)
{
    m_image.take(bytes, Internal::ElementImage::Full);
}

// A copy from another element carries its fields but stays empty until an
// image is accepted.
KVElectronicFilter::KVElectronicFilter(Colorimeter::IElectronicFilter const &other)
    : m_image(layout)
{
    setIdentifierIndex(other.identifierIndex());
    setDataIdentifier(other.dataIdentifier());
    setDataVersion(other.dataVersion());
    setName(other.name());
    setEnabled(other.isEnabled());
}

KVElectronicFilter::~KVElectronicFilter() = default;

TOVANI_ELEMENT_DEFINITIONS(KVElectronicFilter)

bool KVElectronicFilter::setData(QByteArray const &bytes)
{
    return m_image.take(bytes, Internal::ElementImage::Full);
}

} // namespace Tovani
