/*
 * Defaults the constructor out of line; the class adds no state.
 */
#include "domcolorprofile.h"

namespace Application {

DomColorProfile::DomColorProfile() = default;

} // namespace Application
