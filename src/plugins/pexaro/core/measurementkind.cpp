#include "measurementkind.h"

#include <corvane/actionmanager.h>

#include <colorimeter/ireadings.h>
#include <spectrane/spectrum.h>

#include <QAction>
#include <QIcon>
#include <QKeySequence>

namespace Pexaro {
namespace Internal {

QAction *createTypeAction(QObject *type, QString const &icon, QString const &text,
                          QString const &shortcut, QString const &toolTip)
{
    auto *action = new QAction(QIcon(icon), text, type);
    action->setShortcut(QKeySequence(shortcut));
    action->setToolTip(
        Application::ActionManager::stringWithAppendedShortcut(toolTip, action->shortcut()));
    return action;
}

Colorimeter::ITristimulusReading *tristimulusReading(Meter::IReadingPtr const &reading)
{
    return dynamic_cast<Colorimeter::ITristimulusReading *>(reading.data());
}

Colorimeter::ISpectralReading *spectralReading(Meter::IReadingPtr const &reading)
{
    return dynamic_cast<Colorimeter::ISpectralReading *>(reading.data());
}

bool hasSpectrum(Meter::IReadingPtr const &reading)
{
    Colorimeter::ISpectralReading *spectral = spectralReading(reading);
    return spectral && spectral->spectrum();
}

} // namespace Internal
} // namespace Pexaro
