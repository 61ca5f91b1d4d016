/*
 * Computes three contrast measures; the scalar overloads hold the formulas and the zero tests, and
 * the Tristimulus overloads forward both Y values to them.
 */
#include "contrast.h"

#include "tristimulus.h"

namespace Spectrane {

double Contrast::contrastRatio(double a, double b)
{
    return b == 0.0 ? 0.0 : a / b;
}

double Contrast::contrastRatio(Tristimulus const &a, Tristimulus const &b)
{
    return contrastRatio(a.Y(), b.Y());
}

double Contrast::rasterModulation(double a, double b)
{
    // With a = 200 and b = 50 this gives 75; b above a gives a negative percentage.
    return a == 0.0 ? 0.0 : 100.0 * (a - b) / a;
}

double Contrast::rasterModulation(Tristimulus const &a, Tristimulus const &b)
{
    return rasterModulation(a.Y(), b.Y());
}

double Contrast::depthOfModulation(double a, double b)
{
    // 200 and 50 give 100 * 150 / 250 = 60.
    return a + b == 0.0 ? 0.0 : 100.0 * (a - b) / (a + b);
}

double Contrast::depthOfModulation(Tristimulus const &a, Tristimulus const &b)
{
    return depthOfModulation(a.Y(), b.Y());
}

} // namespace Spectrane
