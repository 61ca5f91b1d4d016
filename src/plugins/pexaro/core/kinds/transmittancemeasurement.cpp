/*
 * Gives the transmittance type its menu action, with shortcut Ctrl+M, 1. The icon is shared with
 * diffused transmittance.
 */
#include "transmittancemeasurement.h"

#include <corvane/kinds/typeaction.h>

namespace Pexaro {

TransmittanceMeasurementType::TransmittanceMeasurementType(QObject *parent)
    : Application::Kinds::TransmittanceMeasurementType(parent)
{
    m_action = Application::Kinds::createTypeAction(
        this, QStringLiteral(":/pexaro/images/transmittance_64x64.png"), tr("Transmittance"),
        QStringLiteral("Ctrl+M, 1"), tr("Transmittance measurement"));
}

} // namespace Pexaro
