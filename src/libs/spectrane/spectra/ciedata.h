#pragma once

// The published CIE tables, generated into ciedata.cpp by tools/gen_ciedata.py,
// and the spectra built from them once, on first use, and only read afterwards.

namespace Spectrane {

class Spectrum;

extern const double cie1931Observer[471][3]; // 360-830 nm, 1 nm
extern const double cie1964Observer[471][3]; // 360-830 nm, 1 nm
extern const double juddVosObserver[90][3]; // 380-825 nm, 5 nm
extern const double cie1951Scotopic[401][1]; // 380-780 nm, 1 nm
extern const double daylightComponents[54][3]; // S0, S1, S2; 300-830 nm, 10 nm
extern const double testColourSamples[95][15]; // nm, TCS01-TCS14; 360-830 nm, 5 nm
extern const double robertsonTable[31][4]; // reciprocal temperature, u, v, t
extern const double isotemperatureLines[63][4]; // u, v, t, mired
// Illuminants on the CIE scale (A and D65 100 at 560 nm).
extern const double illuminantA[531][1]; // 300-830 nm, 1 nm
extern const double illuminantB[87][1]; // 340-770 nm, 5 nm
extern const double illuminantC[93][1]; // 320-780 nm, 5 nm
extern const double illuminantD65[107][1]; // 300-830 nm, 5 nm
extern const double fluorescentIlluminants[81][12]; // F1-F12; 380-780 nm, 5 nm

// Built-in spectra; constructed once in a thread-safe way.
struct BuiltInObserver
{
    Spectrum const *x;
    Spectrum const *y;
    Spectrum const *z;
    int index; // 0 1931, 1 1964, 2 Judd-Vos; -1 without a table
};
// Null members for an observer without a built-in table.
BuiltInObserver observer(int type);
Spectrum const &scotopicSpectrum();
Spectrum const &daylightComponent(int i); // 0, 1, 2
Spectrum const &testColourSample(int i); // 0 .. 13

// CIE daylight of the daylight-locus temperature t (4000 to 25000 K) on the
// grid of the daylight components; empty outside that range.
Spectrum cieDaylight(double t);
// The same with the factors M1 and M2 rounded to three decimals, as the CIE
// does for its tabulated D illuminants (D50, D55, D65, D75), so that the
// result reproduces those tables.
Spectrum cieTabulatedDaylight(double t);

} // namespace Spectrane
