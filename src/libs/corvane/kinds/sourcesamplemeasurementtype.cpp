#include "sourcesamplemeasurementtype.h"

namespace Application {
namespace Kinds {

SourceSampleMeasurementType::~SourceSampleMeasurementType() = default;

} // namespace Kinds
} // namespace Application
