/*
 * Declares a filter record that serves both as an optical element and as a filter editor. Its
 * fields live in an element image and its type in a plain integer next to it, so setFilterType
 * changes the type without touching the image bytes.
 */
#pragma once

#include "kvopticalelement.h"

#include <QScopedPointer>
#include <colorimeter/iopticalelement.h>

namespace Tovani {

class ElementImage;

// The 52-byte filter image. The filter type is not part of the image: the
// owner of the record gives it (-1 when none is set).
class KVFilter : public virtual KVOpticalElement, public virtual Colorimeter::IFilterEditor
{
public:
    KVFilter(Colorimeter::FilterType type, QByteArray const &bytes);
    explicit KVFilter(Colorimeter::IFilter const &other);
    // Defined in the source file, because QScopedPointer cannot delete ElementImage while it is
    // only forward-declared.
    ~KVFilter() override;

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

    Colorimeter::FilterType filterType() const override;
    void setFilterType(Colorimeter::FilterType type) override;

private:
    QScopedPointer<ElementImage> m_image;
    // An int, so that -1 can stand for unset; filterType() casts it unchecked, so callers can
    // receive that value.
    int m_filterType = -1;
};

} // namespace Tovani
