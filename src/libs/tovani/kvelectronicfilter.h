/*
 * Keeps an electronic filter's fields in one image member, filled either from raw bytes or field
 * by field from another filter, so reads and edits work on the same bytes.
 */
#pragma once

#include "internal/elementrecord.h"
#include "kvopticalelement.h"

#include <colorimeter/iopticalelement.h>

namespace Tovani {

// The 52-byte electronic filter image.
class KVElectronicFilter : public virtual KVOpticalElement,
                           public virtual Colorimeter::Internal::IElectronicFilterEditor
{
public:
    explicit KVElectronicFilter(QByteArray const &bytes);
    explicit KVElectronicFilter(Colorimeter::IElectronicFilter const &other);
    ~KVElectronicFilter() override;

    TOVANI_ELEMENT_OVERRIDES

private:
    Internal::ElementImage m_image;
};

} // namespace Tovani
