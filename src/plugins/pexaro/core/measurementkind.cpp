/*
 * Helpers for the measurement types: one builds a type's menu action, the other decides whether a
 * reading suits a white-referenced kind and, if not, supplies the message.
 */
#include "measurementkind.h"

#include <colorimeter/ireadings.h>
#include <corvane/shell/actionmanager.h>
#include <spectrane/colorimetry/tristimulus.h>
#include <spectrane/spectra/spectrum.h>

#include <QAction>
#include <QIcon>
#include <QKeySequence>

namespace Pexaro {
namespace Internal {

QAction *createTypeAction(QObject *type, QString const &icon, QString const &text,
                          QString const &shortcut, QString const &toolTip)
{
    // The type becomes the action's parent and so deletes it.
    auto *action = new QAction(QIcon(icon), text, type);
    action->setShortcut(QKeySequence(shortcut));
    // Must follow setShortcut, since the tooltip text includes the action's shortcut.
    action->setToolTip(
        Application::ActionManager::stringWithAppendedShortcut(toolTip, action->shortcut()));
    return action;
}

bool isWhiteReferencedReading(Meter::IReadingPtr const &reading, bool spectral, QString &message)
{
    // A null reading is refused without touching the message.
    if (!reading)
        return false;
    if (spectral) {
        Colorimeter::ISpectralReading *const read = spectralReading(reading);
        if (read && read->spectrum() && read->spectrum()->isValid())
            return true;
        message = QStringLiteral("A spectral measurement is required.");
        return false;
    }
    // A failed cast and an unusable value both fall through to the same message below.
    if (Colorimeter::ITristimulusReading *const read = tristimulusReading(reading)) {
        Spectrane::Tristimulus const value = read->tristimulus(Spectrane::CIE1931_2Degree);
        if (!value.isEmpty() && value.isTristimulus())
            return true;
    }
    message = QStringLiteral("A tristimulus measurement is required.");
    return false;
}

} // namespace Internal
} // namespace Pexaro
