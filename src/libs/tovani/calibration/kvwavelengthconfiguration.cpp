/*
 * Holds the table of spectral-line windows and the grating figures for a meter's wavelength
 * calibration. initialize() takes the sensor size and model number from the meter's configuration
 * and refills the table from the preset of the 610 or 550, pairing each window with a helium line.
 * Bands can then be appended, replaced or cleared. They are handed out as shared pointers and
 * recognised by address, so a replaced band is no longer found. KVWavelengthBand is a band that
 * answers from its own copy of its pixels and wavelength.
 */
#include "kvwavelengthconfiguration.h"

#include <tovani/commands/kvmeterparts.h>
#include <tovani/commit/calibrationsupport.h>
#include <tovani/records/kvconfiguration.h>

#include <spectrane/spectra/emissionlines.h>

namespace Tovani {
namespace Internal {

class KVWavelengthConfigurationPrivate
{
public:
    KVMeterParts *meter = nullptr;
    QList<QSharedPointer<Colorimeter::WavelengthCorrectionBand>> bands;
    double dispersion = 0.0;
    double alignmentExposure = 0.0;
    short sensorElements = 0;
    short pixelRange = 0;
    short primaryBandIndex = 0;
};

class KVWavelengthBandPrivate
{
public:
    short lowerPixel = 0;
    short upperPixel = 0;
    double peakWavelength = 0.0;
};

namespace {

// The window of each helium line, in the order of Spectrane::heliumLines().
struct BandPreset
{
    // Sensor pixels between which the line is looked for.
    short lower, upper;
    bool useForAverage;
};

// Window i belongs to helium line i, so the order must not change and there must be a window for
// each line. In both tables the last window is left out of the average.
constexpr BandPreset KV610Bands[] = {
    { 12, 42, true },   { 82, 112, true },  { 147, 177, true },  { 250, 280, true },
    { 346, 376, true }, { 392, 419, true }, { 450, 510, false },
};

constexpr BandPreset KV550Bands[] = {
    { 7, 37, true },    { 48, 68, true },   { 72, 102, true },   { 115, 152, true },
    { 165, 185, true }, { 185, 220, true }, { 225, 256, false },
};

} // namespace
} // namespace Internal

KVWavelengthConfiguration::KVWavelengthConfiguration(KVMeterParts *meter)
    : d(new Internal::KVWavelengthConfigurationPrivate)
{
    d->meter = meter;
}

KVWavelengthConfiguration::~KVWavelengthConfiguration() = default;

// If the configuration cannot be opened, the former bands and figures stay, because they are
// cleared only afterwards. A model other than 610 and 550 still succeeds, but with no bands and
// zero figures apart from the sensor size.
bool KVWavelengthConfiguration::initialize()
{
    KVConfiguration *configuration = openConfiguration(d->meter);
    if (!configuration)
        return false;
    clearBands();
    d->dispersion = 0.0;
    d->alignmentExposure = 0.0;
    d->sensorElements = 0;
    d->pixelRange = 0;
    d->primaryBandIndex = 0;
    d->sensorElements = configuration->sensorElements(Colorimeter::PrimarySensor);

    // Takes exactly seven windows, the most registerBand() accepts. For the 610, the first line
    // gets the window 12 to 42.
    auto apply = [this](Internal::BandPreset const(&bands)[7], short range, double dispersion,
                        double exposure) {
        QVector<double> const &lines = Spectrane::heliumLines();
        for (int i = 0; i < lines.size(); ++i)
            registerBand(bands[i].lower, bands[i].upper, lines.at(i), bands[i].useForAverage);
        d->pixelRange = range;
        d->dispersion = dispersion;
        d->alignmentExposure = exposure;
        d->primaryBandIndex = Spectrane::primaryHeliumLine;
    };
    int const model = configuration->modelNumber();
    if (model == 610)
        apply(Internal::KV610Bands, 5, 0.835, 42.0);
    else if (model == 550)
        apply(Internal::KV550Bands, 3, 1.84, 25.0);
    return true;
}

QList<QSharedPointer<Colorimeter::WavelengthCorrectionBand>>
KVWavelengthConfiguration::bands() const
{
    return d->bands;
}

// An index outside the table gives a null pointer, so callers must test the result.
QSharedPointer<Colorimeter::WavelengthCorrectionBand> KVWavelengthConfiguration::band(int index)
{
    return index >= 0 && index < d->bands.size()
        ? d->bands.at(index)
        : QSharedPointer<Colorimeter::WavelengthCorrectionBand>();
}

// Null while the table is empty, since the primary index then points at nothing.
QSharedPointer<Colorimeter::WavelengthCorrectionBand> KVWavelengthConfiguration::primaryBand()
{
    return band(primaryBandIndex());
}

// Compares addresses, not contents: a copy with the same pixels and wavelength is not found, and a
// null band gives -1.
int KVWavelengthConfiguration::indexOfBand(
    QSharedPointer<Colorimeter::WavelengthCorrectionBand> const &band) const
{
    for (int i = 0; i < d->bands.size(); ++i) {
        if (d->bands.at(i).data() == band.data() && band)
            return i;
    }
    return -1;
}

int KVWavelengthConfiguration::bandCount() const
{
    return d->bands.size();
}

// Must not be less than the number of preset windows, or initialize() would drop the last ones.
int KVWavelengthConfiguration::maximumBandCount() const
{
    return 7;
}

int KVWavelengthConfiguration::primaryBandIndex() const
{
    return d->primaryBandIndex;
}

short KVWavelengthConfiguration::sensorElements() const
{
    return d->sensorElements;
}

int KVWavelengthConfiguration::pixelRange() const
{
    return d->pixelRange;
}

double KVWavelengthConfiguration::dispersion() const
{
    return d->dispersion;
}

double KVWavelengthConfiguration::alignmentExposure() const
{
    return d->alignmentExposure;
}

// Checks only the size of the table; setBand() also checks the pixels.
bool KVWavelengthConfiguration::registerBand(short lowerPixel, short upperPixel,
                                             double peakWavelength, bool useForAverage)
{
    if (d->bands.size() >= maximumBandCount())
        return false;
    d->bands.append(QSharedPointer<Colorimeter::WavelengthCorrectionBand>(
        new Colorimeter::WavelengthCorrectionBand(lowerPixel, upperPixel, peakWavelength,
                                                  useForAverage)));
    return true;
}

bool KVWavelengthConfiguration::setBand(int index,
                                        Colorimeter::WavelengthCorrectionBand const &band)
{
    if (index < 0 || index >= d->bands.size()
        || !verifyBand(short(band.lowerPixel()), short(band.upperPixel())))
        return false;
    // Puts a new object in the table and leaves the old one unchanged, so whoever holds the former
    // pointer keeps the former values, and indexOfBand() no longer finds it.
    d->bands[index].reset(new Colorimeter::WavelengthCorrectionBand(band));
    return true;
}

void KVWavelengthConfiguration::clearBands()
{
    d->bands.clear();
}

// Keeps two pixels clear at each end of the sensor: with 100 elements, numbered 0 to 99, a window
// may run from 2 to 97. While the sensor size is 0, every window is refused.
bool KVWavelengthConfiguration::verifyBand(short lowerPixel, short upperPixel) const
{
    return lowerPixel >= 2 && upperPixel > lowerPixel && upperPixel <= d->sensorElements - 3;
}

// Moves the upper limit used by verifyBand(); bands already in the table are not checked again.
void KVWavelengthConfiguration::setSensorElements(short elements)
{
    d->sensorElements = elements;
}

KVWavelengthBand::KVWavelengthBand(short lowerPixel, short upperPixel, double peakWavelength)
    : Colorimeter::WavelengthCorrectionBand(true)
    , d(new Internal::KVWavelengthBandPrivate)
{
    d->lowerPixel = lowerPixel;
    d->upperPixel = upperPixel;
    d->peakWavelength = peakWavelength;
}

// The copy gets private data of its own, so later changes to one band do not reach the other.
KVWavelengthBand::KVWavelengthBand(KVWavelengthBand const &other)
    : Colorimeter::WavelengthCorrectionBand(other)
    , d(new Internal::KVWavelengthBandPrivate(*other.d))
{ }

KVWavelengthBand &KVWavelengthBand::operator=(KVWavelengthBand const &other)
{
    // Base and private data must both be copied, because the getters below answer from the private
    // data.
    Colorimeter::WavelengthCorrectionBand::operator=(other);
    *d = *other.d;
    return *this;
}

KVWavelengthBand::~KVWavelengthBand() = default;

// All three must be zero: a window of 0 to 0 with a wavelength of 587.5 is not empty.
bool KVWavelengthBand::isEmpty() const
{
    return d->lowerPixel == 0 && d->upperPixel == 0 && d->peakWavelength == 0.0;
}

int KVWavelengthBand::lowerPixel() const
{
    return d->lowerPixel;
}

int KVWavelengthBand::upperPixel() const
{
    return d->upperPixel;
}

double KVWavelengthBand::peakWavelength() const
{
    return d->peakWavelength;
}

} // namespace Tovani
