/*
 * Holds the setup's defaulted constructor and destructor outside the header.
 */
#include "icolorimetersetup.h"

namespace Colorimeter {

IColorimeterSetup::IColorimeterSetup() = default;

IColorimeterSetup::~IColorimeterSetup() = default;

} // namespace Colorimeter
