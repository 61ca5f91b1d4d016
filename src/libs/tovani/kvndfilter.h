/*
 * Declares a neutral-density filter element that is built from raw image bytes or from another
 * filter's interface and holds its image by value.
 */
#pragma once

#include "internal/elementrecord.h"
#include "kvopticalelement.h"

#include <colorimeter/iopticalelement.h>

namespace Tovani {

// The 44-byte neutral-density filter image (10-character name).
class KVNDFilter : public virtual KVOpticalElement,
                   public virtual Colorimeter::Internal::INDFilterEditor
{
public:
    explicit KVNDFilter(QByteArray const &bytes);
    explicit KVNDFilter(Colorimeter::INDFilter const &other);
    ~KVNDFilter() override;

    TOVANI_ELEMENT_OVERRIDES

private:
    Internal::ElementImage m_image;
};

} // namespace Tovani
