#pragma once

#include <corvane/kinds/datetimefield.h>

namespace Measurements {

// The calibration programs' time stamp field: the shared field as it
// stands, under the class name their field lists store.
class DateTimeDataField : public Application::DateTimeField
{
    Q_OBJECT

public:
    using DateTimeField::DateTimeField;
};

} // namespace Measurements
