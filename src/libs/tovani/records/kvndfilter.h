/*
 * Holds one neutral-density filter record that can be read and edited field by field. Both
 * constructors and setData work through a single ElementImage, which the object owns and which is
 * laid out for this filter kind.
 */
#pragma once

#include "kvopticalelement.h"

#include <QScopedPointer>
#include <colorimeter/iopticalelement.h>

namespace Tovani {

class ElementImage;

// The 44-byte neutral-density filter image (10-character name).
class KVNDFilter : public virtual KVOpticalElement, public virtual Colorimeter::INDFilterEditor
{
public:
    explicit KVNDFilter(QByteArray const &bytes);
    explicit KVNDFilter(Colorimeter::INDFilter const &other);
    // Defined in the source file, where ElementImage is a complete type; QScopedPointer cannot
    // delete the forward-declared class here.
    ~KVNDFilter() override;

    QByteArray data() const override;
    short dataVersion() const override;
    short dataIdentifier() const override;
    bool isEmpty() const override;
    bool isEnabled() const override;
    QByteArray identifier() const override;
    QString name() const override;
    QString description() const override;
    short identifierIndex() const override;
    // Replaces the image as a whole, through the same full take as the constructor from bytes, and
    // returns its result.
    bool setData(QByteArray const &bytes) override;
    void setDataIdentifier(short value) override;
    void setDataVersion(short value) override;
    void setEnabled(bool enabled) override;
    void setIdentifier(QByteArray const &identifier) override;
    void setName(QString const &name) override;
    void setDescription(QString const &description) override;
    void setIdentifierIndex(short index) override;

private:
    QScopedPointer<ElementImage> m_image;
};

} // namespace Tovani
