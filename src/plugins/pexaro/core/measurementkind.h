#pragma once

#include <corvane/model/readingresults.h>

#include <meter/ireading.h>

#include <QString>

class QAction;
class QObject;

namespace Pexaro {
namespace Internal {

// The action of a measurement type: the kind's icon and translated text,
// its two-stroke shortcut ("Ctrl+M, 3") and as tool tip the translated
// description with the shortcut appended; owned by the type.
QAction *createTypeAction(QObject *type, QString const &icon, QString const &text,
                          QString const &shortcut, QString const &toolTip);

// Whether a reading can stand in a white-referenced kind's slot: with
// `spectral`, one with a valid spectrum; else a full tristimulus value
// under the CIE 1931 observer (not a luminance-only one). A refusal says in
// `message` what is required.
bool isWhiteReferencedReading(Meter::IReadingPtr const &reading, bool spectral, QString &message);

// The reading casts the kinds share with those of the calibration programs.
using Application::hasSpectrum;
using Application::spectralReading;
using Application::tristimulusReading;

} // namespace Internal
} // namespace Pexaro
