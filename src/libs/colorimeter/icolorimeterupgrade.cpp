/*
 * Defines the constructor and destructor of the colorimeter upgrade interface out of line.
 */
#include "icolorimeterupgrade.h"

namespace Colorimeter {

IColorimeterUpgrade::IColorimeterUpgrade() = default;
IColorimeterUpgrade::~IColorimeterUpgrade() = default;

} // namespace Colorimeter
