/*
 * Gives this L*a*b* type its menu action, with shortcut Ctrl+M, 6, once the base type is
 * constructed.
 */
#include "labmeasurement.h"

#include <corvane/kinds/typeaction.h>

namespace Pexaro {

LabMeasurementType::LabMeasurementType(QObject *parent)
    : Application::Kinds::LabMeasurementType(parent)
{
    m_action = Application::Kinds::createTypeAction(
        this, QStringLiteral(":/pexaro/images/lab_64x64.png"), tr("L*a*b*"),
        QStringLiteral("Ctrl+M, 6"), tr("L*a*b* measurement"));
}

} // namespace Pexaro
