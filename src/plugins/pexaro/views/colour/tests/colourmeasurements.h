#pragma once

// Helpers of the L*a*b* and RGB balance view cases: readings and
// measurements with exact values, an sRGB profile, screenshots, and
// captures from the fixture's KV-900.

#include <corvane/imeasurement.h>
#include <meter/ireading.h>
#include <spectrane/colorprofile.h>
#include <spectrane/tristimulus.h>

#include <QColor>
#include <QList>
#include <QString>

class QImage;

namespace PexaroTesting {
class Fixture;
}

namespace Pexaro {
class ColorimeterWorkspace;
}

namespace ColourViewsTesting {

Meter::IReadingPtr tristimulusReading(Spectrane::Tristimulus const &value);
// A plain measurement of one tristimulus reading.
Application::IMeasurementPtr standard(Spectrane::Tristimulus const &value, QString const &name,
                                      QColor const &color = Qt::red);
// An L*a*b* measurement of a sample against a reference white.
Application::IMeasurementPtr lab(Spectrane::Tristimulus const &reference,
                                 Spectrane::Tristimulus const &sample, QString const &name);

extern Spectrane::Tristimulus const D65;
extern Spectrane::Tristimulus const A;
// sRGB primaries with a D65 white of Y 100, power-law gamma 2.2.
Spectrane::ColorProfile srgb();

// Saves under <build>/screenshots/<name>.png; false when it could not.
bool saveScreenshot(QImage const &image, QString const &name);

// Captures one reading per colour temperature from the fixture's KV-900
// into the workspace (a KV-900 is added first), the simulated source set to
// each temperature in turn; false when they did not all arrive.
bool captureFromKV900(PexaroTesting::Fixture &fixture, Pexaro::ColorimeterWorkspace &workspace,
                      QList<double> const &kelvins);

} // namespace ColourViewsTesting
