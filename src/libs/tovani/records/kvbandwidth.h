/*
 * Presents one bandwidth element as an editable object backed by a single ElementImage. The
 * position, for instance, is read from and written to the image itself, so there is no second copy
 * to keep in step.
 */
#pragma once

#include "kvopticalelement.h"

#include <QScopedPointer>
#include <colorimeter/iopticalelement.h>

namespace Tovani {

class ElementImage;

// The 116-byte bandwidth (slit) image.
class KVBandwidth : public virtual KVOpticalElement, public virtual Colorimeter::IBandwidthEditor
{
public:
    // Takes the bytes under the size-only check, whereas setData() asks for the full one.
    explicit KVBandwidth(QByteArray const &bytes);
    explicit KVBandwidth(Colorimeter::IBandwidth const &other);
    // Defined in the source file because QScopedPointer needs the complete ElementImage to delete
    // it.
    ~KVBandwidth() override;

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

    short position() const override;
    void setPosition(short position) override;

private:
    QScopedPointer<ElementImage> m_image;
};

} // namespace Tovani
