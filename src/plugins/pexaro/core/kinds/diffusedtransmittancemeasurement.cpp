/*
 * Gives the diffused transmittance type its menu action, with shortcut Ctrl+M, 9.
 */
#include "diffusedtransmittancemeasurement.h"

#include <corvane/kinds/typeaction.h>

namespace Pexaro {

DiffusedTransmittanceMeasurementType::DiffusedTransmittanceMeasurementType(QObject *parent)
    : Application::Kinds::DiffusedTransmittanceMeasurementType(parent)
{
    // The icon is the one plain transmittance uses, so text and tooltip tell them apart.
    m_action = Application::Kinds::createTypeAction(
        this, QStringLiteral(":/pexaro/images/transmittance_64x64.png"),
        tr("Diffused Transmittance"), QStringLiteral("Ctrl+M, 9"),
        tr("Diffused transmittance measurement"));
}

} // namespace Pexaro
