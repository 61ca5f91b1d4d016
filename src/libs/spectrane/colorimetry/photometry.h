#pragma once

namespace Spectrane {

// The older transmittance pair, with an exact zero test of the source.
class Photometry
{
public:
    virtual ~Photometry();

    // False, leaving `result` unwritten, when the source is exactly 0.
    static bool photometricTransmittance(double source, double sample, double &result);
    static double photometricTransmittance(double source, double sample);
};

} // namespace Spectrane
