/*
 * Gives the standard type its menu action, with shortcut Ctrl+M, 0.
 */
#include "standardmeasurement.h"

#include <corvane/kinds/typeaction.h>

namespace Pexaro {

StandardMeasurementType::StandardMeasurementType(QObject *parent)
    : Application::Kinds::StandardMeasurementType(parent)
{
    // The ampersand makes S the entry's mnemonic key.
    m_action = Application::Kinds::createTypeAction(
        this, QStringLiteral(":/pexaro/images/standard_64x64.png"), tr("&Standard"),
        QStringLiteral("Ctrl+M, 0"), tr("Standard measurement"));
}

} // namespace Pexaro
