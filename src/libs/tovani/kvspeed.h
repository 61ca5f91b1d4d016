/*
 * Declares a measuring speed element: raw bytes must be accepted by its image, while a copy takes
 * the other element's fields one by one.
 */
#pragma once

#include "internal/elementrecord.h"
#include "kvopticalelement.h"

#include <colorimeter/iopticalelement.h>

namespace Tovani {

// The 52-byte measuring speed image.
class KVSpeed : public virtual KVOpticalElement, public virtual Colorimeter::Internal::ISpeedEditor
{
public:
    explicit KVSpeed(QByteArray const &bytes);
    explicit KVSpeed(Colorimeter::ISpeed const &other);
    ~KVSpeed() override;

    TOVANI_ELEMENT_OVERRIDES

private:
    Internal::ElementImage m_image;
};

} // namespace Tovani
