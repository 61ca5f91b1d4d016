/*
 * Declares a measuring range element that is built from raw bytes or from another range and holds
 * its image by value.
 */
#pragma once

#include "internal/elementrecord.h"
#include "kvopticalelement.h"

#include <colorimeter/iopticalelement.h>

namespace Tovani {

// The 52-byte measuring range image.
class KVRange : public virtual KVOpticalElement, public virtual Colorimeter::Internal::IRangeEditor
{
public:
    explicit KVRange(QByteArray const &bytes);
    explicit KVRange(Colorimeter::IRange const &other);
    ~KVRange() override;

    TOVANI_ELEMENT_OVERRIDES

private:
    Internal::ElementImage m_image;
};

} // namespace Tovani
