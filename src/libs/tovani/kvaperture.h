/*
 * Declares an aperture record over one ElementImage, with radiometric type, photometric type and
 * position as its editable fields beside the common element ones.
 */
#pragma once

#include "internal/elementrecord.h"
#include "kvopticalelement.h"

#include <colorimeter/iopticalelement.h>

namespace Tovani {

// The 116-byte aperture image; its empty image has data version 1.
class KVAperture : public virtual KVOpticalElement,
                   public virtual Colorimeter::Internal::IApertureEditor
{
public:
    explicit KVAperture(QByteArray const &bytes);
    // Takes any IAperture, so a record can be made from an object that is not a KVAperture.
    explicit KVAperture(Colorimeter::IAperture const &other);
    ~KVAperture() override;

    TOVANI_ELEMENT_OVERRIDES

    Spectrane::RadiometricType radiometricType() const override;
    void setRadiometricType(Spectrane::RadiometricType type) override;
    Spectrane::PhotometricType photometricType() const override;
    void setPhotometricType(Spectrane::PhotometricType type) override;
    short position() const override;
    void setPosition(short position) override;

private:
    Internal::ElementImage m_image;
};

} // namespace Tovani
