/*
 * Gives this L*u*v* type its menu action, with shortcut Ctrl+M, 7, once the base type is
 * constructed.
 */
#include "luvmeasurement.h"

#include <corvane/kinds/typeaction.h>

namespace Pexaro {

LuvMeasurementType::LuvMeasurementType(QObject *parent)
    : Application::Kinds::LuvMeasurementType(parent)
{
    m_action = Application::Kinds::createTypeAction(
        this, QStringLiteral(":/pexaro/images/luv_64x64.png"), tr("L*u*v*"),
        QStringLiteral("Ctrl+M, 7"), tr("L*u*v* measurement"));
}

} // namespace Pexaro
