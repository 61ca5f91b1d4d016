#pragma once

#include <spectrane/temporal/idigitalfilter.h>

namespace Spectrane {
namespace Internal {

// A filter is similar to another of its own kind with equal settings; a filter
// of any other kind is never similar.
template<class Filter> bool isSimilarFilter(Filter const &self, IDigitalFilter const *other)
{
    auto const *same = dynamic_cast<Filter const *>(other);
    return same && self == *same;
}

} // namespace Internal
} // namespace Spectrane
