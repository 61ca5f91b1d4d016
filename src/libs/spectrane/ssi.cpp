/*
 * Holds two spectra behind a private object that each SSI owns and copies in full, so changing one
 * copy never affects another. The list of indices starts empty and no method here fills it, so
 * reading any position gives 0.
 */
#include "ssi.h"

#include "spectrum.h"

namespace Spectrane {

class SSIPrivate
{
public:
    Spectrum measurement;
    Spectrum reference;
    double average = 0.0;
    QVector<double> indices;
    // Access outside the indices reads or writes this instead.
    double outside = 0.0;
};

SSI::SSI()
    : d(new SSIPrivate)
{
}

SSI::SSI(Spectrum const &measurement, Spectrum const &reference)
    : d(new SSIPrivate)
{
    d->measurement = measurement;
    d->reference = reference;
}

SSI::SSI(SSI const &other)
    : d(new SSIPrivate(*other.d))
{
}

SSI &SSI::operator=(SSI const &other)
{
    if (this != &other)
        *d = *other.d;
    return *this;
}

SSI::~SSI()
{
    delete d;
}

// Both spectra must be empty, so a single non-empty one already makes isValid() true.
bool SSI::isEmpty() const
{
    return d->measurement.isEmpty() && d->reference.isEmpty();
}

bool SSI::isValid() const
{
    return !isEmpty();
}

Spectrum const &SSI::measurement() const
{
    return d->measurement;
}

Spectrum const &SSI::reference() const
{
    return d->reference;
}

int SSI::length() const
{
    return d->indices.size();
}

double SSI::at(int i) const
{
    return i >= 0 && i < d->indices.size() ? d->indices.at(i) : 0.0;
}

double SSI::operator[](int i) const
{
    return at(i);
}

// Outside the list the caller gets a reference to a shared spare value, reset on each access so
// that an earlier stray write is not read back.
double &SSI::operator[](int i)
{
    if (i >= 0 && i < d->indices.size())
        return d->indices[i];
    d->outside = 0.0;
    return d->outside;
}

QVector<double> SSI::data() const
{
    return d->indices;
}

double SSI::average() const
{
    return d->average;
}

// Only the two spectra are compared, not the indices or the average.
bool SSI::operator==(SSI const &other) const
{
    return d->measurement == other.d->measurement && d->reference == other.d->reference;
}

bool SSI::operator!=(SSI const &other) const
{
    return !(*this == other);
}

int SSI::maximumIndices()
{
    return 14;
}

int SSI::averageIndices()
{
    return 8;
}

} // namespace Spectrane
