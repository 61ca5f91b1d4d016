#include "workspacemeasurements.h"

#include <corvane/model/hierarchicalmeasurementsmodel.h>

namespace Pexaro {
namespace Internal {

bool WorkspaceMeasurements::autoShowFields(
    QList<Application::IMeasurementPtr> const &measurements) const
{
    // Only the hidden fields set to show automatically are asked, and each
    // only until one measurement has data for it: a field once shown stays
    // shown.
    // Walked as the one list the model keeps: a loop over the temporary
    // copy made the copy its own, a shared pointer per field at every
    // capture.
    QList<Application::MeasurementDataFieldPtr> const listed = model->fields();
    QList<Application::MeasurementDataFieldPtr> hidden;
    for (Application::MeasurementDataFieldPtr const &field : listed)
        if (field && !field->isVisible() && field->autoShow())
            hidden.append(field);
    bool shown = false;
    for (Application::IMeasurementPtr const &measurement : measurements) {
        if (hidden.isEmpty())
            break;
        if (!measurement)
            continue;
        for (auto field = hidden.begin(); field != hidden.end();) {
            if ((*field)->isVisible() || !(*field)->hasData(measurement)) {
                ++field;
                continue;
            }
            (*field)->setVisible(true);
            shown = true;
            field = hidden.erase(field);
        }
    }
    return shown;
}

} // namespace Internal
} // namespace Pexaro
