/*
 * Declares an accessory record that keeps its fields in one ElementImage and offers them for
 * reading and editing, whether it was built from raw bytes or from another accessory object.
 */
#pragma once

#include "internal/elementrecord.h"
#include "kvopticalelement.h"

#include <colorimeter/iopticalelement.h>

namespace Tovani {

// The 116-byte accessory image of a meter's optical path.
class KVAccessory : public virtual KVOpticalElement,
                    public virtual Colorimeter::Internal::IAccessoryEditor
{
public:
    explicit KVAccessory(QByteArray const &bytes);
    explicit KVAccessory(Colorimeter::IAccessory const &other);
    ~KVAccessory() override;

    // Declares the element overrides by a macro that KVAperture and KVBandwidth use too, so a
    // change to it reaches all three.
    TOVANI_ELEMENT_OVERRIDES

    Colorimeter::AccessoryType type() const override;
    void setType(Colorimeter::AccessoryType type) override;
    Spectrane::RadiometricType radiometricType() const override;
    void setRadiometricType(Spectrane::RadiometricType type) override;
    Spectrane::PhotometricType photometricType() const override;
    void setPhotometricType(Spectrane::PhotometricType type) override;
    bool supportsSync() const override;
    void setSupportsSync(bool supported) override;
    Colorimeter::CalibrationSourceType calibrationSourceType() const override;
    void setCalibrationSourceType(Colorimeter::CalibrationSourceType type) override;

private:
    // Holds the bytes of this record; the class has no other data member.
    Internal::ElementImage m_image;
};

} // namespace Tovani
