/*
 * Gives the optical density type its menu action, with shortcut Ctrl+M, 4, once the base type is
 * constructed.
 */
#include "opticaldensitymeasurement.h"

#include <corvane/kinds/typeaction.h>

namespace Pexaro {

OpticalDensityMeasurementType::OpticalDensityMeasurementType(QObject *parent)
    : Application::Kinds::OpticalDensityMeasurementType(parent)
{
    m_action = Application::Kinds::createTypeAction(
        this, QStringLiteral(":/pexaro/images/opticaldensity_64x64.png"), tr("Optical Density"),
        QStringLiteral("Ctrl+M, 4"), tr("Optical density measurement"));
}

} // namespace Pexaro
