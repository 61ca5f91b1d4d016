#pragma once

// The standard values every program of the suite shares: the RGB colour
// profiles, the display names of the photometric and radiometric quantities,
// the CIE observer functions, the CIE illuminant spectra and the white points
// of the standard illuminants. Each value is built once, on first use, and
// only read afterwards; callers copy what they keep.

class QString;
class QStringList;
template<typename T> class QVector;

namespace Spectrane {

class ColorProfile;
class Illuminant;
class Spectrum;

namespace StandardColorProfiles {

ColorProfile const &ntsc1953(); // "NTSC (1953)"
ColorProfile const &ebu(); // "EBU (PAL/SECAM)"
ColorProfile const &palSecam1970(); // "PAL/SECAM (1970)", the colours of ebu()
ColorProfile const &smpteC(); // "SMPTE-C"
ColorProfile const &sRGB(); // "sRGB (IEC 61966-2-1:1999)"
ColorProfile const &uhdtv(); // "UHDTV (ITU-R BT.2020)"
ColorProfile const &cie1931Rgb(); // "CIE (1931) RGB"
ColorProfile const &adobeWideGamutRgb(); // "Adobe Wide Gamut RGB"
ColorProfile const &hdtvBt709(); // "HDTV (ITU-R BT.709)", the colours of sRGB()
ColorProfile const &ntsc1987(); // "NTSC (1987)", the colours of smpteC()
ColorProfile const &hdtv(); // "HDTV"
ColorProfile const &cie(); // "CIE"
// "Adobe RGB (1998)" from the tristimulus values of its primaries and white.
ColorProfile const &adobeRgb1998Tristimulus();
// "Adobe RGB (1998)" from chromaticities and luminances, with gamma 2.2.
ColorProfile const &adobeRgb1998();
ColorProfile const &dciP3(); // "DCI P3 (Digital Cinema Initiatives)"
ColorProfile const &dciP3D65(); // "DCI-P3 D65 (Digital Cinema Initiatives)"
ColorProfile const &dciP3D65At60Nits(); // "... 60 nits": white at Y 60
ColorProfile const &dciP3D65At120Nits(); // "... 120 nits": white at Y 120

// The eighteen profiles above in the order listed.
QVector<ColorProfile> all();

} // namespace StandardColorProfiles

namespace QuantityNames {

// Photometric.
QString const &luminanceNits(); // "Luminance (cd/m² = nits)"
QString const &luminanceFootLamberts(); // "Luminance (fL)"
QString const &illuminanceLux(); // "Illuminance (lux)"
QString const &illuminanceFootCandles(); // "Illuminance (fc)"
QString const &luminousIntensityCandelas(); // "Luminous Intensity (candelas)"
QString const &luminousIntensityMillicandelas(); // "Luminous Intensity (millicandelas)"
QString const &luminousFluxLumens(); // "Luminous Flux (lumens)"
QString const &luminousFluxCandelas(); // "Luminous Flux (candelas)"
// Radiometric, in watts and in photons.
QString const &radiance(); // "Radiance (watts/sr/m²)"
QString const &photonRadiance(); // "Photon Radiance (photons/sr/m²/sec)"
QString const &irradiance(); // "Irradiance (watts/m²)"
QString const &photonIrradiance(); // "Photon Irradiance (photons/m²/sec)"
QString const &radiantIntensity(); // "Radiant Intensity (watts/sr)"
QString const &photonRadiantIntensity(); // "Photon Radiant Intensity (photons/sr/sec)"
QString const &radiantFlux(); // "Radiant Flux (watts)"
QString const &photonRadiantFlux(); // "Photon Radiant Flux (photons/sec)"

// The sixteen names above in the order listed (the eight photometric first).
QStringList all();

} // namespace QuantityNames

// Observer functions, wavelengths in nm.
namespace ObserverSpectra {

// CIE 1931 2-degree observer, the CIE 1 nm table; 360-1100 nm at 1 nm, zero
// above 830 nm.
Spectrum const &cie1931X();
Spectrum const &cie1931Y();
Spectrum const &cie1931Z();
// CIE 1964 10-degree observer, the CIE 1 nm table; 360-1100 nm at 1 nm, zero
// above 830 nm.
Spectrum const &cie1964X();
Spectrum const &cie1964Y();
Spectrum const &cie1964Z();
// CIE 1951 scotopic luminous efficiency V'(lambda); 380-780 nm at 1 nm.
Spectrum const &cie1951Scotopic();
// The 2-degree observer with the Judd (1951) and Vos (1978) corrections;
// 380-825 nm at 5 nm.
Spectrum const &juddVosX();
Spectrum const &juddVosY();
Spectrum const &juddVosZ();

} // namespace ObserverSpectra

// Relative spectral power of the CIE illuminants on the CIE scale (A and the
// D illuminants 100 at 560 nm).
namespace IlluminantSpectra {

Spectrum const &a(); // 300-830 nm at 1 nm
Spectrum const &b(); // 320-770 nm at 1 nm; the CIE table starts at 340 nm, zero below
Spectrum const &c(); // 320-770 nm at 1 nm
Spectrum const &d50(); // 300-830 nm at 1 nm, from the daylight components
Spectrum const &d55(); // 300-830 nm at 1 nm, from the daylight components
Spectrum const &d65(); // 300-830 nm at 1 nm
Spectrum const &d75(); // 300-830 nm at 1 nm, from the daylight components
// Fluorescent illuminants F1 to F12; 380-780 nm at 5 nm.
Spectrum const &f1();
Spectrum const &f2();
Spectrum const &f3();
Spectrum const &f4();
Spectrum const &f5();
Spectrum const &f6();
Spectrum const &f7();
Spectrum const &f8();
Spectrum const &f9();
Spectrum const &f10();
Spectrum const &f11();
Spectrum const &f12();

} // namespace IlluminantSpectra

// Named white points, each Y with the illuminant's x, y (1931 2-degree).
namespace StandardWhitePoints {

Illuminant const &illuminantA(); // "Illuminant A"
Illuminant const &illuminantB(); // "Illuminant B"
Illuminant const &illuminantC(); // "Illuminant C", at Y 100
Illuminant const &illuminantD50(); // "Illuminant D50"
Illuminant const &illuminantD55(); // "Illuminant D55"
Illuminant const &illuminantD65(); // "Illuminant D65"
Illuminant const &illuminantD75(); // "Illuminant D75"
Illuminant const &illuminantE(); // "Illuminant E (Equal Energy)"
Illuminant const &kelvin9300(); // "9300 Kelvins"

} // namespace StandardWhitePoints

} // namespace Spectrane
