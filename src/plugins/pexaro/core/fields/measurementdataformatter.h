#pragma once

#include <corvane/model/measurementdataformatter.h>

namespace Pexaro {
namespace Internal {

// The values of the "General" and "Settings" columns and the views' name,
// time and colour columns: the measuring program shows all of them as both
// programs do, absorptance named among the types.
class MeasurementDataFormatter : public Application::MeasurementDataFormatter
{
};

} // namespace Internal
} // namespace Pexaro
