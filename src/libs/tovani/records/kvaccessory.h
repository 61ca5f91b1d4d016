/*
 * Declares an accessory element that combines the common element interface with the accessory's
 * kind, sync and calibration source fields. Both groups work on one privately owned image, so
 * replacing it through setData() can change what every getter returns. The image is held by
 * pointer, which keeps its definition out of this header.
 */
#pragma once

#include "kvopticalelement.h"

#include <QScopedPointer>
#include <colorimeter/iopticalelement.h>

namespace Tovani {

// A forward declaration is enough for the pointer member; code that creates or destroys the image
// must include the full definition.
class ElementImage;

// The 116-byte accessory image of a meter's optical path.
class KVAccessory : public virtual KVOpticalElement, public virtual Colorimeter::IAccessoryEditor
{
public:
    explicit KVAccessory(QByteArray const &bytes);
    explicit KVAccessory(Colorimeter::IAccessory const &other);
    // Must stay out of line: a destructor generated here would have to delete an incomplete type.
    ~KVAccessory() override;

    QByteArray data() const override;
    short dataVersion() const override;
    short dataIdentifier() const override;
    bool isEmpty() const override;
    bool isEnabled() const override;
    QByteArray identifier() const override;
    QString name() const override;
    QString description() const override;
    short identifierIndex() const override;
    // Returns whether the image accepted the bytes.
    bool setData(QByteArray const &bytes) override;
    void setDataIdentifier(short value) override;
    void setDataVersion(short value) override;
    void setEnabled(bool enabled) override;
    void setIdentifier(QByteArray const &identifier) override;
    void setName(QString const &name) override;
    void setDescription(QString const &description) override;
    void setIdentifierIndex(short index) override;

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
    QScopedPointer<ElementImage> m_image;
};

} // namespace Tovani
