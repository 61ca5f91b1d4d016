/*
 * Defines the default constructor, which has no state to set up.
 */
#include "outputpane.h"

namespace Application {

OutputPane::OutputPane() = default;

} // namespace Application
