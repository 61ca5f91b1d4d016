#pragma once

#include <corvane/model/measurementdatafield.h>

#include <QHash>
#include <QList>

namespace Pexaro {
namespace Internal {

// Makes the workspace's data fields afresh: every field of the catalogue by
// its id, and the columns of the measurement tables and the data logs in
// their order (all but the two combined RGB texts).
void makeWorkspaceFields(QHash<int, Application::MeasurementDataFieldPtr> &fields,
                         QList<Application::MeasurementDataFieldPtr> &columns);

} // namespace Internal
} // namespace Pexaro
