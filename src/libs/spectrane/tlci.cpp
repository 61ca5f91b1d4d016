/*
 * Stores a measured and a reference spectrum in a private object that each TLCI owns alone: every
 * constructor allocates one, copying duplicates its contents and the destructor deletes it.
 * Nothing here adds an index, so indexed access takes the out-of-range path.
 */
#include "tlci.h"

#include "spectrum.h"

namespace Spectrane {

class TLCIPrivate
{
public:
    Spectrum measurement;
    Spectrum reference;
    double average = 0.0;
    QVector<double> indices;
    // Access outside the indices reads or writes this instead.
    double outside = 0.0;
};

TLCI::TLCI()
    : d(new TLCIPrivate)
{
}

TLCI::TLCI(Spectrum const &measurement, Spectrum const &reference)
    : d(new TLCIPrivate)
{
    d->measurement = measurement;
    d->reference = reference;
}

TLCI::TLCI(TLCI const &other)
    : d(new TLCIPrivate(*other.d))
{
}

TLCI &TLCI::operator=(TLCI const &other)
{
    if (this != &other)
        *d = *other.d;
    return *this;
}

TLCI::~TLCI()
{
    delete d;
}

bool TLCI::isEmpty() const
{
    // One non-empty spectrum is enough to make the holder non-empty and therefore valid.
    return d->measurement.isEmpty() && d->reference.isEmpty();
}

bool TLCI::isValid() const
{
    return !isEmpty();
}

Spectrum const &TLCI::measurement() const
{
    return d->measurement;
}

Spectrum const &TLCI::reference() const
{
    return d->reference;
}

int TLCI::length() const
{
    return d->indices.size();
}

double TLCI::at(int i) const
{
    return i >= 0 && i < d->indices.size() ? d->indices.at(i) : 0.0;
}

double TLCI::operator[](int i) const
{
    return at(i);
}

double &TLCI::operator[](int i)
{
    if (i >= 0 && i < d->indices.size())
        return d->indices[i];
    // Cleared on each call so that an earlier stray write is not read back. Such references share
    // one slot, so a later call also zeroes what an earlier one shows.
    d->outside = 0.0;
    return d->outside;
}

QVector<double> TLCI::data() const
{
    return d->indices;
}

double TLCI::average() const
{
    return d->average;
}

bool TLCI::operator==(TLCI const &other) const
{
    // Only the spectra decide equality; the indices and the average are left out.
    return d->measurement == other.d->measurement && d->reference == other.d->reference;
}

bool TLCI::operator!=(TLCI const &other) const
{
    return !(*this == other);
}

int TLCI::maximumIndices()
{
    return 14;
}

int TLCI::averageIndices()
{
    return 8;
}

} // namespace Spectrane
