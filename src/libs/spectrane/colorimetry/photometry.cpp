/*
 * Gives the sample as a percentage of the source in two forms, which differ in how a zero source
 * is reported.
 */
#include "photometry.h"

namespace Spectrane {

Photometry::~Photometry() = default;

bool Photometry::photometricTransmittance(double source, double sample, double &result)
{
    if (source == 0.0)
        return false;
    result = 100.0 * sample / source;
    return true;
}

double Photometry::photometricTransmittance(double source, double sample)
{
    return source == 0.0 ? 0.0 : 100.0 * sample / source;
}

} // namespace Spectrane
