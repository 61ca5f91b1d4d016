/*
 * Declares a bandwidth record over one ElementImage that adds an editable position to the fields
 * common to the optical elements.
 */
#pragma once

#include "internal/elementrecord.h"
#include "kvopticalelement.h"

#include <colorimeter/iopticalelement.h>

namespace Tovani {

// The 116-byte bandwidth (slit) image.
class KVBandwidth : public virtual KVOpticalElement,
                    public virtual Colorimeter::Internal::IBandwidthEditor
{
public:
    explicit KVBandwidth(QByteArray const &bytes);
    // Copies from the interface, so the source may be another implementation of IBandwidth.
    explicit KVBandwidth(Colorimeter::IBandwidth const &other);
    ~KVBandwidth() override;

    TOVANI_ELEMENT_OVERRIDES

    short position() const override;
    void setPosition(short position) override;

private:
    Internal::ElementImage m_image;
};

} // namespace Tovani
