/*
 * Stores a shared pointer to a colour filter and hands the same one back, null until one is set.
 */
#include "colorfiltermimedata.h"

namespace Application {

ColorFilterMimeData::ColorFilterMimeData() = default;

ColorFilterMimeData::~ColorFilterMimeData() = default;

void ColorFilterMimeData::setColorFilter(ColorFilterPtr colorFilter)
{
    m_colorFilter = colorFilter;
}

ColorFilterPtr ColorFilterMimeData::colorFilter() const
{
    return m_colorFilter;
}

} // namespace Application
