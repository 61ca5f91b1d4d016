#pragma once

#include <QSharedPointer>

namespace Spectrane {

class Spectrum;

// Radiometric sums of one spectrum: the integrated energy (amplitude unit
// times nanometres) and the photon count (photons per second for a spectrum
// in watts per nanometre).
class Radiometry
{
public:
    Radiometry() = default;

    static void radiometric(Spectrum const &spectrum, double &integrated, double &photon);
    // A null pointer leaves both outputs unwritten.
    static void radiometric(QSharedPointer<Spectrum> spectrum, double &integrated, double &photon);
    static double integratedRadiometric(Spectrum const &spectrum);
    static double integratedRadiometric(QSharedPointer<Spectrum> spectrum);
    static double photonRadiometric(Spectrum const &spectrum);
    static double photonRadiometric(QSharedPointer<Spectrum> spectrum);
};

} // namespace Spectrane
