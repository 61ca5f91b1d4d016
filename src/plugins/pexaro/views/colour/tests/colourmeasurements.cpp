/*
 * Builds the inputs for the colour view cases: a measurement from a reference and a sample
 * reading, a callback that sets a simulated meter's colour temperature, and an sRGB profile whose
 * white is the D65 constant defined here.
 */
#include "colourmeasurements.h"

#include "measurementfixtures.h"

#include <pexaro/core/kinds/labmeasurement.h>

#include <colorimeter/virtualcolorimeter.h>
#include <spectrane/colorimetry/cie.h>

namespace ViewsTesting {

Spectrane::Tristimulus const D65(95.047, 100.0, 108.883);
Spectrane::Tristimulus const A(109.850, 100.0, 35.585);

Application::IMeasurementPtr lab(Spectrane::Tristimulus const &reference,
                                 Spectrane::Tristimulus const &sample, QString const &name)
{
    auto m = QSharedPointer<Pexaro::LabMeasurement>::create(tristimulusReading(reference),
                                                            tristimulusReading(sample));
    m->setName(name);
    return m;
}

std::function<void(Colorimeter::VirtualColorimeter &meter, int index)>
sourceAt(QList<double> const &kelvins)
{
    // The list is captured by value, so the callback can outlive it. An index outside the list
    // sets 0.0, the default of QList::value().
    return [kelvins](Colorimeter::VirtualColorimeter &meter, int index) {
        meter.setCCT(kelvins.value(index));
    };
}

Spectrane::ColorProfile srgb()
{
    Spectrane::ColorProfile profile;
    profile.setName(QStringLiteral("sRGB"));
    // The three luminances add up to the white's Y: 21.26 + 71.52 + 7.22 = 100.
    profile.setRed(Spectrane::CIE::Yxy_to_XYZ(21.26, 0.64, 0.33));
    profile.setGreen(Spectrane::CIE::Yxy_to_XYZ(71.52, 0.30, 0.60));
    profile.setBlue(Spectrane::CIE::Yxy_to_XYZ(7.22, 0.15, 0.06));
    profile.setWhite(D65);
    profile.setGamma(2.2);
    profile.setCompanding(Spectrane::ColorProfile::Gamma);
    return profile;
}

} // namespace ViewsTesting
