#pragma once

namespace Application {

// XML records of measurements, tristimulus values and spectra; they carry
// nothing yet.
class DomMeasurement
{
public:
    DomMeasurement() = default;
};

class DomTristimulus
{
public:
    DomTristimulus() = default;
    ~DomTristimulus() = default;
};

class DomSpectrum
{
public:
    DomSpectrum() = default;
    ~DomSpectrum() = default;
};

// Builder of measurements; it carries nothing yet.
class IMeasurementsBuilder
{
public:
    IMeasurementsBuilder() = default;
};

} // namespace Application
