#pragma once

namespace Spectrane {

// Placeholder type of the library's interface; it holds nothing.
class ColorSpectrum
{
public:
    ColorSpectrum() = default;
};

} // namespace Spectrane
