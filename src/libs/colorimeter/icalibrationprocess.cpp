#include "icalibrationprocess.h"

#include <cmath>

namespace Colorimeter {

namespace Internal {

class IWavelengthCalibrationPrivate
{
public:
    double syncFrequency = 120.0;
    short sensorElements = 0;
};

} // namespace Internal

ICalibrationProcess::ICalibrationProcess() = default;

ICalibrationProcess::~ICalibrationProcess() = default;

IWavelengthCalibration::IWavelengthCalibration()
    : d(new Internal::IWavelengthCalibrationPrivate)
{ }

IWavelengthCalibration::~IWavelengthCalibration()
{
    delete d;
}

bool IWavelengthCalibration::allowAnyWavelength() const
{
    return false;
}

bool IWavelengthCalibration::registerBand(short, short, double)
{
    return false;
}

QSharedPointer<WavelengthCorrectionBand> IWavelengthCalibration::band(int)
{
    return {};
}

QList<QSharedPointer<WavelengthCorrectionBand>> IWavelengthCalibration::bands() const
{
    return {};
}

bool IWavelengthCalibration::setBand(int, WavelengthCorrectionBand const &)
{
    return false;
}

int IWavelengthCalibration::bandCount() const
{
    return 0;
}

int IWavelengthCalibration::indexOfBand(QSharedPointer<WavelengthCorrectionBand> const &) const
{
    return -1;
}

void IWavelengthCalibration::clearBands() { }

int IWavelengthCalibration::maximumBandCount() const
{
    return 0;
}

double IWavelengthCalibration::syncFrequency() const
{
    return d->syncFrequency;
}

void IWavelengthCalibration::setSyncFrequency(double frequency)
{
    // Compared as 1 + value, so that frequencies near 0 compare sensibly.
    double const a = 1.0 + d->syncFrequency;
    double const b = 1.0 + frequency;
    if (std::abs(a - b) * 1e12 <= qMin(std::abs(a), std::abs(b)))
        return;
    d->syncFrequency = frequency;
    updateSetup();
}

bool IWavelengthCalibration::updateSetup()
{
    return false;
}

short IWavelengthCalibration::sensorElements() const
{
    return d->sensorElements;
}

void IWavelengthCalibration::setSensorElements(short elements)
{
    d->sensorElements = elements;
}

} // namespace Colorimeter
