/*
 * Keeps the range names and filters of a dark or range calibration, filled from a configuration by
 * readRangesAndFilters. Counts and lookups by index answer from these two lists, so they reflect
 * the last configuration read.
 */
#include "kvfilterchannelcalibration.h"

#include <tovani/records/kvconfiguration.h>

namespace Tovani {

template<typename Interface> short KVFilterChannelCalibration<Interface>::rangeCount() const
{
    return short(m_rangeNames.size());
}

template<typename Interface>
QString KVFilterChannelCalibration<Interface>::rangeName(short range) const
{
    return range >= 0 && range < m_rangeNames.size() ? m_rangeNames.at(range) : QString();
}

template<typename Interface> short KVFilterChannelCalibration<Interface>::filterCount() const
{
    return short(m_filters.size());
}

template<typename Interface>
Colorimeter::FilterType KVFilterChannelCalibration<Interface>::filterType(short index) const
{
    // With three filters, index 2 gives BlueFilter and index 3 gives NoFilter.
    return index >= 0 && index < m_filters.size() ? m_filters.at(index) : Colorimeter::NoFilter;
}

template<typename Interface>
QString KVFilterChannelCalibration<Interface>::filterName(Colorimeter::FilterType filter) const
{
    // By the filter types 0, 1 and 2.
    static char const *const names[] = { "Photopic", "Red", "Blue" };
    int const type = int(filter);
    // The bound 3 is the length of names and must change with it.
    return type >= 0 && type < 3 ? QString::fromLatin1(names[type]) : QString();
}

template<typename Interface>
bool KVFilterChannelCalibration<Interface>::readRangesAndFilters(
    KVConfiguration const &configuration)
{
    // Clearing first keeps a repeated read from appending to the earlier names.
    m_rangeNames.clear();
    for (short i = 0; i < configuration.rangeCount(Colorimeter::PrimarySensor); ++i)
        m_rangeNames.append(configuration.rangeName(i, Colorimeter::PrimarySensor));
    m_filters.clear();
    int const model = configuration.modelNumber();
    bool const channels
        = model == 410 || model == 420 || model == 430 || model == 510 || model == 520;
    // For other models the filters stay empty and the result is false, though the range names have
    // already been replaced.
    if (channels)
        m_filters
            = { Colorimeter::PhotopicFilter, Colorimeter::RedFilter, Colorimeter::BlueFilter };
    return channels;
}

template<typename Interface>
QVector<Colorimeter::FilterType> const &KVFilterChannelCalibration<Interface>::filters() const
{
    return m_filters;
}

// The template bodies are in this source file, so other sources can link only against interfaces
// instantiated here.
template class KVFilterChannelCalibration<Colorimeter::IDarkCalibration>;
template class KVFilterChannelCalibration<Colorimeter::IRangeCalibration>;

} // namespace Tovani
