#pragma once

#include <colorimeter/colorimeterenums.h>

#include <QMetaType>

// The set type travels in the navigator's item data and in its signal.
Q_DECLARE_METATYPE(Colorimeter::CorrectionFactorsType)

namespace Amendis {

// Registers, once, the types that the plug-in's rows and signals carry under
// their names: "Colorimeter::CorrectionFactorsType",
// "Amendis::OpticalElementType" and "Amendis::CorrectionType".
void registerMetaTypes();

} // namespace Amendis
