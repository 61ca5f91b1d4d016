#pragma once

namespace Spectrane {

class Tristimulus;

// Contrast of two luminances a and b (the Y of two tristimulus values).
class Contrast
{
public:
    Contrast() = default;

    // a / b; 0 when b is 0.
    static double contrastRatio(double a, double b);
    static double contrastRatio(Tristimulus const &a, Tristimulus const &b);
    // 100 (a - b) / a, percent; 0 when a is 0.
    static double rasterModulation(double a, double b);
    static double rasterModulation(Tristimulus const &a, Tristimulus const &b);
    // 100 (a - b) / (a + b), percent; 0 when a + b is 0.
    static double depthOfModulation(double a, double b);
    static double depthOfModulation(Tristimulus const &a, Tristimulus const &b);
};

} // namespace Spectrane
