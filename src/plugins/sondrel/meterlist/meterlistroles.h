#pragma once

#include <Qt>

namespace Sondrel {
namespace Internal {

// What a row of the meter list carries; the row has no text of its own.
enum MeterListRoles {
    MeterListMeterRole = Qt::UserRole,
    MeterListNameRole = Qt::UserRole + 1,
    MeterListStateRole = Qt::UserRole + 2,
    MeterListConnectionRole = Qt::UserRole + 4
};

} // namespace Internal
} // namespace Sondrel
