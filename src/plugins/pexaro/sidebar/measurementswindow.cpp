/*
 * Defines an empty default constructor; the class holds no state.
 */
#include "measurementswindow.h"

namespace Pexaro {

MeasurementsWindow::MeasurementsWindow() = default;

} // namespace Pexaro
