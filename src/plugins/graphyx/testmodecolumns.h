#pragma once

#include <corvane/model/measurementdatafield.h>

#include <QList>
#include <QString>

namespace Visualization {
namespace Internal {

// The fixed column sets of the test-mode views' measurement lists. The
// test mode offers no data-field catalogue: each view builds its list from
// one of these and hands it to its list proxy.

// "%1 °K": the value, a space, a degree sign and K.
QString degreeKelvinUnits();

// The chromaticity views (CIE and colour gamut): Name, then per space
// Y and the space's coordinates and CCT; any other space gives Name alone.
QList<Application::MeasurementDataFieldPtr> testModeChromaticityColumns(int space);

// The spectral view: hidden Name, Type and Units, then X, Y, Z and CCT.
QList<Application::MeasurementDataFieldPtr> testModeSpectralColumns();

// The RGB view: Name, X, Y, Z, the space's coordinates (none for another
// space), CCT, and R, G, B under the view's colour profile.
QList<Application::MeasurementDataFieldPtr> testModeRGBColumns(int space);

// The raw-pixel view: hidden Name, u and v, and CCT.
QList<Application::MeasurementDataFieldPtr> testModeRawPixelColumns();

} // namespace Internal
} // namespace Visualization
