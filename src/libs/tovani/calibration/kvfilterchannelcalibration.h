#pragma once

#include "kvcalibrationbase.h"

#include <QStringList>
#include <QVector>

namespace Tovani {

class KVConfiguration;

// What the dark and the range calibration of a filter colorimeter share:
// the meter's ranges by name and its filter channels, Photopic, Red and
// Blue on the models that have them, none on the others.
template<typename Interface> class KVFilterChannelCalibration : public KVCalibrationBase<Interface>
{
public:
    using KVCalibrationBase<Interface>::KVCalibrationBase;

    short rangeCount() const override;
    QString rangeName(short range) const override;
    short filterCount() const override;
    Colorimeter::FilterType filterType(short index) const override;
    QString filterName(Colorimeter::FilterType filter) const override;

protected:
    // The ranges and the filter channels of the meter the configuration
    // describes; whether it has filter channels.
    bool readRangesAndFilters(KVConfiguration const &configuration);
    QVector<Colorimeter::FilterType> const &filters() const;

private:
    QStringList m_rangeNames;
    QVector<Colorimeter::FilterType> m_filters;
};

} // namespace Tovani
