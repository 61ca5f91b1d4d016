/*
 * Pairs a measured spectrum with a reference one in a heap object owned by a single TLMF, so
 * copies are independent and destruction frees only its own data. The index list has no code here
 * that fills it, which leaves at() returning 0.0.
 */
#include "tlmf.h"

#include "spectrum.h"

namespace Spectrane {

class TLMFPrivate
{
public:
    Spectrum measurement;
    Spectrum reference;
    double average = 0.0;
    QVector<double> indices;
    // Access outside the indices reads or writes this instead.
    double outside = 0.0;
};

TLMF::TLMF()
    : d(new TLMFPrivate)
{
}

TLMF::TLMF(Spectrum const &measurement, Spectrum const &reference)
    : d(new TLMFPrivate)
{
    d->measurement = measurement;
    d->reference = reference;
}

TLMF::TLMF(TLMF const &other)
    : d(new TLMFPrivate(*other.d))
{
}

TLMF &TLMF::operator=(TLMF const &other)
{
    // The contents are copied into the existing private object, so references handed out by
    // measurement() and reference() stay bound and show the new spectra.
    if (this != &other)
        *d = *other.d;
    return *this;
}

TLMF::~TLMF()
{
    delete d;
}

bool TLMF::isEmpty() const
{
    return d->measurement.isEmpty() && d->reference.isEmpty();
}

bool TLMF::isValid() const
{
    return !isEmpty();
}

Spectrum const &TLMF::measurement() const
{
    return d->measurement;
}

Spectrum const &TLMF::reference() const
{
    return d->reference;
}

int TLMF::length() const
{
    return d->indices.size();
}

double TLMF::at(int i) const
{
    return i >= 0 && i < d->indices.size() ? d->indices.at(i) : 0.0;
}

double TLMF::operator[](int i) const
{
    return at(i);
}

double &TLMF::operator[](int i)
{
    if (i >= 0 && i < d->indices.size())
        return d->indices[i];
    // Resetting the slot first makes an out-of-range read give 0.0 even after a write such as
    // t[20] = 5.
    d->outside = 0.0;
    return d->outside;
}

QVector<double> TLMF::data() const
{
    return d->indices;
}

double TLMF::average() const
{
    return d->average;
}

bool TLMF::operator==(TLMF const &other) const
{
    return d->measurement == other.d->measurement && d->reference == other.d->reference;
}

bool TLMF::operator!=(TLMF const &other) const
{
    return !(*this == other);
}

int TLMF::maximumIndices()
{
    return 14;
}

int TLMF::averageIndices()
{
    // A fixed count, independent of length().
    return 8;
}

} // namespace Spectrane
