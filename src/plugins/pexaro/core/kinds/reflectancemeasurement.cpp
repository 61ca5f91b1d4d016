/*
 * Gives the reflectance type its menu action, with shortcut Ctrl+M, 2, once the base type is
 * constructed.
 */
#include "reflectancemeasurement.h"

#include <corvane/kinds/typeaction.h>

namespace Pexaro {

ReflectanceMeasurementType::ReflectanceMeasurementType(QObject *parent)
    : Application::Kinds::ReflectanceMeasurementType(parent)
{
    m_action = Application::Kinds::createTypeAction(
        this, QStringLiteral(":/pexaro/images/reflectance_64x64.png"), tr("Reflectance"),
        QStringLiteral("Ctrl+M, 2"), tr("Reflectance measurement"));
}

} // namespace Pexaro
