/*
 * Stores one pixel range with its peak wavelength and averaging flag in a private object that each
 * band owns. Copying duplicates that object, so bands never share state.
 */
#include "wavelengthcorrectionband.h"

namespace Colorimeter {
namespace Internal {

class WavelengthCorrectionBandPrivate
{
public:
    qint16 lowerPixel = 0;
    qint16 upperPixel = 0;
    double peakWavelength = 0.0;
    bool useForAverage = false;
};

} // namespace Internal

WavelengthCorrectionBand::WavelengthCorrectionBand(bool useForAverage)
    : d(new Internal::WavelengthCorrectionBandPrivate)
{
    d->useForAverage = useForAverage;
}

WavelengthCorrectionBand::WavelengthCorrectionBand(int lowerPixel, int upperPixel,
                                                   double peakWavelength, bool useForAverage)
    : d(new Internal::WavelengthCorrectionBandPrivate)
{
    // Values outside -32768 to 32767 do not survive the narrowing: 40000 would read back as
    // -25536.
    d->lowerPixel = static_cast<qint16>(lowerPixel);
    d->upperPixel = static_cast<qint16>(upperPixel);
    d->peakWavelength = peakWavelength;
    d->useForAverage = useForAverage;
}

// Copies the private object and not the pointer; with a shared pointer both destructors would
// delete the same memory.
WavelengthCorrectionBand::WavelengthCorrectionBand(WavelengthCorrectionBand const &other)
    : d(new Internal::WavelengthCorrectionBandPrivate(*other.d))
{ }

WavelengthCorrectionBand &WavelengthCorrectionBand::operator=(WavelengthCorrectionBand const &other)
{
    *d = *other.d;
    return *this;
}

WavelengthCorrectionBand::~WavelengthCorrectionBand()
{
    delete d;
}

bool WavelengthCorrectionBand::useForAverage() const
{
    return d->useForAverage;
}

bool WavelengthCorrectionBand::isEmpty() const
{
    // The averaging flag is not considered, so a band built with only that flag set still counts
    // as empty.
    return d->lowerPixel == 0 && d->upperPixel == 0 && d->peakWavelength == 0.0;
}

int WavelengthCorrectionBand::lowerPixel() const
{
    return d->lowerPixel;
}

int WavelengthCorrectionBand::upperPixel() const
{
    return d->upperPixel;
}

double WavelengthCorrectionBand::peakWavelength() const
{
    return d->peakWavelength;
}

} // namespace Colorimeter
