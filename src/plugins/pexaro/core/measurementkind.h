#pragma once

#include <meter/ireading.h>

#include <QString>

class QAction;
class QObject;

namespace Colorimeter {
class ISpectralReading;
class ITristimulusReading;
} // namespace Colorimeter

namespace Pexaro {
namespace Internal {

// The action of a measurement type: the kind's icon and translated text,
// its two-stroke shortcut ("Ctrl+M, 3") and as tool tip the translated
// description with the shortcut appended; owned by the type.
QAction *createTypeAction(QObject *type, QString const &icon, QString const &text,
                          QString const &shortcut, QString const &toolTip);

Colorimeter::ITristimulusReading *tristimulusReading(Meter::IReadingPtr const &reading);
Colorimeter::ISpectralReading *spectralReading(Meter::IReadingPtr const &reading);
// A spectral reading that holds a spectrum.
bool hasSpectrum(Meter::IReadingPtr const &reading);

} // namespace Internal
} // namespace Pexaro
