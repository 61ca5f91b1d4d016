#pragma once

#include <QString>

namespace Spectrane {

// A value in fixed notation with `decimals` digits after the point, as
// QString::number(value, 'f', decimals) writes it, except that a value
// that rounds to zero reads without a sign: a difference of -0.0004 is
// "0.000", never "-0.000" (which reads as a measured deviation).
QString fixedText(double value, int decimals);

} // namespace Spectrane
