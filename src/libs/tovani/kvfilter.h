#pragma once

#include "internal/elementrecord.h"
#include "kvopticalelement.h"

#include <colorimeter/iopticalelement.h>

namespace Tovani {

// The 52-byte filter image. The filter type is not part of the image: the
// owner of the record gives it (-1 when none is set).
class KVFilter : public virtual KVOpticalElement,
                 public virtual Colorimeter::Internal::IFilterEditor
{
public:
    KVFilter(Colorimeter::FilterType type, QByteArray const &bytes);
    explicit KVFilter(Colorimeter::IFilter const &other);
    ~KVFilter() override;

    TOVANI_ELEMENT_OVERRIDES

    Colorimeter::FilterType filterType() const override;
    void setFilterType(Colorimeter::FilterType type) override;

private:
    Internal::ElementImage m_image;
    int m_filterType = -1;
};

} // namespace Tovani
