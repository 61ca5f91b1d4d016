#pragma once

#include "kinddata.h"

#include <corvane/model/fieldvalues.h>
#include <corvane/model/measurementdatafield.h>

#include <colorimeter/ireadings.h>
#include <spectrane/colorimetry/tristimulus.h>

namespace Measurements {
namespace Internal {

// The tristimulus kinds of the tristimulus and colorimetry fields: 0 to 2
// X, Y, Z (CIE 1931), 3 to 5 X10, Y10, Z10 (CIE 1964). Y and Y10 need only a
// non-empty value; the others a non-empty value and a full CIE 1931 value
// (fullness is always tested on the 2-degree value). `source` is a reading
// or a spectrum.
template<typename Source>
QVariant tristimulusValue(Application::MeasurementDataField const &field, int kind,
                          Source const &source, bool formatted)
{
    if (kind < 0 || kind > 5)
        return QVariant();
    bool const tenDegree = kind >= 3;
    int const component = kind % 3;
    Spectrane::Tristimulus const value
        = source.tristimulus(tenDegree ? Spectrane::CIE1964_10Degree : Spectrane::CIE1931_2Degree);
    if (value.isEmpty())
        return QVariant();
    if (component != 1) {
        bool const full = tenDegree ? source.tristimulus(Spectrane::CIE1931_2Degree).isTristimulus()
                                    : value.isTristimulus();
        if (!full)
            return QVariant();
    }
    double const quantity = component == 0 ? value.X() : component == 1 ? value.Y() : value.Z();
    return numberValue(quantity * field.factor(), formatted, [&field](double v) {
        if (field.formatStyle() == Application::DecimalNotationFormat)
            return Application::significantText(v, 5);
        return Application::scientificText(v, 3);
    });
}

// Whether the tristimulus kind's requirement holds for the source.
template<typename Source> bool hasTristimulusValue(int kind, Source const &source)
{
    if (kind < 0 || kind > 5)
        return false;
    bool const tenDegree = kind >= 3;
    Spectrane::Tristimulus const value
        = source.tristimulus(tenDegree ? Spectrane::CIE1964_10Degree : Spectrane::CIE1931_2Degree);
    if (value.isEmpty())
        return false;
    if (kind % 3 == 1)
        return true;
    return tenDegree ? source.tristimulus(Spectrane::CIE1931_2Degree).isTristimulus()
                     : value.isTristimulus();
}

} // namespace Internal
} // namespace Measurements
