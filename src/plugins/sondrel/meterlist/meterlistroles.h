#pragma once

#include <Qt>

namespace Sondrel {

// What a row of a meter list carries, as the meter list's delegate paints
// it (the sondrel list and the calibration program's selected meter fill
// their rows with these); the row has no text of its own.
enum MeterListRoles {
    MeterListMeterRole = Qt::UserRole,
    MeterListNameRole = Qt::UserRole + 1,
    MeterListStateRole = Qt::UserRole + 2,
    MeterListConnectionRole = Qt::UserRole + 4
};

} // namespace Sondrel
