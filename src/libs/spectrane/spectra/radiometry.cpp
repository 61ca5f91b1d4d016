#include "radiometry.h"

#include "spectrum.h"

namespace Spectrane {

namespace {

// Photons per joule of light at a wavelength of 1 nm: 1 nm / (h c).
constexpr double photonsPerJouleNanometre = 5.034037e15;

} // namespace

void Radiometry::radiometric(Spectrum const &spectrum, double &integrated, double &photon)
{
    // A spectrum without its full number of amplitudes (damaged input)
    // integrates to nothing rather than past its amplitudes.
    int const n = spectrum.isValid() ? spectrum.length() : 0;
    double const d = spectrum.delta();
    double const s = spectrum.start();
    double energy = 0.0;
    double weighted = 0.0;
    for (int i = 0; i < n; ++i) {
        double const e = spectrum.at(i) * d;
        energy += e;
        weighted += e * (s + i * d);
    }
    integrated = energy;
    photon = photonsPerJouleNanometre * weighted;
}

void Radiometry::radiometric(QSharedPointer<Spectrum> spectrum, double &integrated, double &photon)
{
    if (spectrum)
        radiometric(*spectrum, integrated, photon);
}

double Radiometry::integratedRadiometric(Spectrum const &spectrum)
{
    double integrated = 0.0, photon = 0.0;
    radiometric(spectrum, integrated, photon);
    return integrated;
}

double Radiometry::integratedRadiometric(QSharedPointer<Spectrum> spectrum)
{
    return spectrum ? integratedRadiometric(*spectrum) : 0.0;
}

double Radiometry::photonRadiometric(Spectrum const &spectrum)
{
    double integrated = 0.0, photon = 0.0;
    radiometric(spectrum, integrated, photon);
    return photon;
}

double Radiometry::photonRadiometric(QSharedPointer<Spectrum> spectrum)
{
    return spectrum ? photonRadiometric(*spectrum) : 0.0;
}

} // namespace Spectrane
