/*
 * Gives the contrast type its menu action, with shortcut Ctrl+M, 5.
 */
#include "contrastmeasurement.h"

#include <corvane/kinds/typeaction.h>

namespace Pexaro {

ContrastMeasurementType::ContrastMeasurementType(QObject *parent)
    : Application::Kinds::ContrastMeasurementType(parent)
{
    // m_action is inherited, so it can't go in the initialiser list.
    m_action = Application::Kinds::createTypeAction(
        this, QStringLiteral(":/pexaro/images/contrast_64x64.png"), tr("Contrast"),
        QStringLiteral("Ctrl+M, 5"), tr("Contrast measurement"));
}

} // namespace Pexaro
