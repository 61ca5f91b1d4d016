/*
 * Declares an aperture element that combines the common element interface with measuring kinds and
 * a position. All of these are kept in one privately owned image, which can be filled from bytes,
 * replaced through setData() or edited field by field. Its type is only declared here.
 */
#pragma once

#include "kvopticalelement.h"

#include <QScopedPointer>
#include <colorimeter/iopticalelement.h>

namespace Tovani {

class ElementImage;

// The 116-byte aperture image; its empty image has data version 1.
class KVAperture : public virtual KVOpticalElement, public virtual Colorimeter::IApertureEditor
{
public:
    explicit KVAperture(QByteArray const &bytes);
    explicit KVAperture(Colorimeter::IAperture const &other);
    // Defined in the .cpp file, where ElementImage is complete and can be deleted.
    ~KVAperture() override;

    QByteArray data() const override;
    short dataVersion() const override;
    short dataIdentifier() const override;
    bool isEmpty() const override;
    bool isEnabled() const override;
    QByteArray identifier() const override;
    QString name() const override;
    QString description() const override;
    short identifierIndex() const override;
    bool setData(QByteArray const &bytes) override;
    void setDataIdentifier(short value) override;
    void setDataVersion(short value) override;
    void setEnabled(bool enabled) override;
    void setIdentifier(QByteArray const &identifier) override;
    void setName(QString const &name) override;
    void setDescription(QString const &description) override;
    void setIdentifierIndex(short index) override;

    Spectrane::RadiometricType radiometricType() const override;
    void setRadiometricType(Spectrane::RadiometricType type) override;
    Spectrane::PhotometricType photometricType() const override;
    void setPhotometricType(Spectrane::PhotometricType type) override;
    short position() const override;
    void setPosition(short position) override;

private:
    // Sole owner of the image. QScopedPointer cannot be copied, so the class has no ordinary copy
    // constructor; copies go through the IAperture one.
    QScopedPointer<ElementImage> m_image;
};

} // namespace Tovani
