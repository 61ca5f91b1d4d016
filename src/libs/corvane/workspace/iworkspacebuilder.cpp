/*
 * Defines the constructor out of line; it sets up no state.
 */
#include "iworkspacebuilder.h"

namespace Application {

IWorkspaceBuilder::IWorkspaceBuilder() = default;

} // namespace Application
