/*
 * Defaults constructor and destructor out of line for a memberless class.
 */
#include "domfourcolormatrix.h"

namespace Application {

DomFourColorMatrix::DomFourColorMatrix() = default;

DomFourColorMatrix::~DomFourColorMatrix() = default;

} // namespace Application
