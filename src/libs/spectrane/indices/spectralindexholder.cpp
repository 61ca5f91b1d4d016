/*
 * Keeps a measured and a reference spectrum in a private object that each holder owns alone:
 * constructors allocate it, copying duplicates its contents and the destructor deletes it. No
 * function here fills the index list or the average. Reads and writes by index go through
 * indexAt(), which deals with positions outside the list.
 */
#include "spectralindexholder.h"

#include <spectrane/maths/indexlist.h>

#include <spectrane/spectra/spectrum.h>

namespace Spectrane {
namespace Internal {

class SpectralIndexHolderPrivate
{
public:
    Spectrum measurement;
    Spectrum reference;
    double average = 0.0;
    QVector<double> indices;
    // Access outside the indices reads or writes this instead.
    double outside = 0.0;
};

SpectralIndexHolder::SpectralIndexHolder()
    : d(new SpectralIndexHolderPrivate)
{ }

SpectralIndexHolder::SpectralIndexHolder(Spectrum const &measurement, Spectrum const &reference)
    : d(new SpectralIndexHolderPrivate)
{
    d->measurement = measurement;
    d->reference = reference;
}

SpectralIndexHolder::SpectralIndexHolder(SpectralIndexHolder const &other)
    : d(new SpectralIndexHolderPrivate(*other.d))
{ }

SpectralIndexHolder &SpectralIndexHolder::operator=(SpectralIndexHolder const &other)
{
    // The contents are copied into the existing private object, so each holder keeps its own
    // pointer to delete.
    if (this != &other)
        *d = *other.d;
    return *this;
}

SpectralIndexHolder::~SpectralIndexHolder()
{
    delete d;
}

bool SpectralIndexHolder::isEmpty() const
{
    // Both spectra must be empty, so a holder with only a measurement already counts as valid.
    return d->measurement.isEmpty() && d->reference.isEmpty();
}

bool SpectralIndexHolder::isValid() const
{
    return !isEmpty();
}

Spectrum const &SpectralIndexHolder::measurement() const
{
    return d->measurement;
}

Spectrum const &SpectralIndexHolder::reference() const
{
    return d->reference;
}

int SpectralIndexHolder::length() const
{
    return d->indices.size();
}

double SpectralIndexHolder::at(int i) const
{
    return indexAt(d->indices, i);
}

double SpectralIndexHolder::operator[](int i) const
{
    return at(i);
}

double &SpectralIndexHolder::operator[](int i)
{
    return indexAt(d->indices, d->outside, i);
}

QVector<double> SpectralIndexHolder::data() const
{
    return d->indices;
}

double SpectralIndexHolder::average() const
{
    return d->average;
}

bool SpectralIndexHolder::holdsSameSpectra(SpectralIndexHolder const &other) const
{
    // Indices and average are left out, so writing through operator[] doesn't affect equality.
    return d->measurement == other.d->measurement && d->reference == other.d->reference;
}

int SpectralIndexHolder::maximumIndices()
{
    return 14;
}

int SpectralIndexHolder::averageIndices()
{
    return 8;
}

} // namespace Internal
} // namespace Spectrane
