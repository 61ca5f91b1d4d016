#pragma once

#include <corvane/kinds/datetimefield.h>

namespace Pexaro {

// The workspace's time stamp field: the shared field as it stands, under
// the class name its field lists store.
class DateTimeDataField : public Application::DateTimeField
{
    Q_OBJECT

public:
    using DateTimeField::DateTimeField;
};

} // namespace Pexaro
