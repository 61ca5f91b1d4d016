/*
 * Constructs the absorptance type on its library base, then gives it a menu action with icon,
 * texts and the shortcut Ctrl+M, 3.
 */
#include "absorptancemeasurement.h"

#include <corvane/kinds/typeaction.h>

namespace Pexaro {

AbsorptanceMeasurementType::AbsorptanceMeasurementType(QObject *parent)
    : Application::Kinds::AbsorptanceMeasurementType(parent)
{
    m_action = Application::Kinds::createTypeAction(
        this, QStringLiteral(":/pexaro/images/absorptance_64x64.png"), tr("Absorptance"),
        QStringLiteral("Ctrl+M, 3"), tr("Absorptance measurement"));
}

} // namespace Pexaro
