#pragma once

// Colour values with exactly known figures for the L*a*b* and RGB balance
// cases: the D65 and A whites, L*a*b* measurements and an sRGB profile.

#include <corvane/model/imeasurement.h>
#include <spectrane/colorimetry/tristimulus.h>
#include <spectrane/colourspaces/colorprofile.h>

#include <QList>
#include <QString>

#include <functional>

namespace Colorimeter {
class VirtualColorimeter;
}

namespace ViewsTesting {

extern Spectrane::Tristimulus const D65;
extern Spectrane::Tristimulus const A;

// An L*a*b* measurement of a sample against a reference white.
Application::IMeasurementPtr lab(Spectrane::Tristimulus const &reference,
                                 Spectrane::Tristimulus const &sample, QString const &name);

// For PexaroTesting::Fixture::captureFromKV900: capture `index` is taken
// with the simulated source at kelvins[index].
std::function<void(Colorimeter::VirtualColorimeter &meter, int index)>
sourceAt(QList<double> const &kelvins);

// sRGB primaries with a D65 white of Y 100, power-law gamma 2.2.
Spectrane::ColorProfile srgb();

} // namespace ViewsTesting
