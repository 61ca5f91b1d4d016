#pragma once

#include <colorimeter/colorimeterenums.h>

#include <QMetaType>

// The set type travels in the navigator's item data and in its signal; the
// sensor and the linearity type in the correction pages' item data.
Q_DECLARE_METATYPE(Colorimeter::CorrectionFactorsType)
Q_DECLARE_METATYPE(Colorimeter::SensorId)
Q_DECLARE_METATYPE(Colorimeter::LinearityType)

namespace Amendis {

// Registers, once, the types that the plug-in's rows and signals carry under
// their names: "Colorimeter::CorrectionFactorsType",
// "Colorimeter::SensorId", "Colorimeter::LinearityType",
// "Amendis::OpticalElementType" and "Amendis::CorrectionType".
void registerMetaTypes();

} // namespace Amendis
