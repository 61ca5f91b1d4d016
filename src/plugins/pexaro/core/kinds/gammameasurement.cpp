/*
 * Gives the gamma type its menu action, with shortcut Ctrl+M, 8, once the base type is
 * constructed.
 */
#include "gammameasurement.h"

#include <corvane/kinds/typeaction.h>

namespace Pexaro {

GammaMeasurementType::GammaMeasurementType(QObject *parent)
    : Application::Kinds::GammaMeasurementType(parent)
{
    m_action = Application::Kinds::createTypeAction(
        this, QStringLiteral(":/pexaro/images/gamma_64x64.png"), tr("Gamma"),
        QStringLiteral("Ctrl+M, 8"), tr("Gamma measurements"));
}

} // namespace Pexaro
