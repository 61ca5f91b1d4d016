#pragma once

#include <QVector>

namespace Spectrane {

class Spectrum;

namespace Internal {

class SpectralIndexHolderPrivate;

// The body shared by the index holders that keep a measured and a reference
// spectrum with the shape of CRI but compute no index: the list stays empty
// and the average 0. Each holder adds its own constructors and comparison.
// It is the public base of those holders, so its operations are theirs; the
// namespace says that nobody makes one of its own.
class SpectralIndexHolder
{
public:
    virtual ~SpectralIndexHolder();

    virtual bool isEmpty() const;
    virtual bool isValid() const;

    Spectrum const &measurement() const;
    Spectrum const &reference() const;

    int length() const;
    double at(int i) const;
    double operator[](int i) const;
    double &operator[](int i);
    QVector<double> data() const;
    double average() const;

    static int maximumIndices();
    static int averageIndices();

protected:
    SpectralIndexHolder();
    SpectralIndexHolder(Spectrum const &measurement, Spectrum const &reference);
    SpectralIndexHolder(SpectralIndexHolder const &other);
    SpectralIndexHolder &operator=(SpectralIndexHolder const &other);

    // Holders compare equal when they keep equal spectra.
    bool holdsSameSpectra(SpectralIndexHolder const &other) const;

private:
    SpectralIndexHolderPrivate *d;
};

} // namespace Internal
} // namespace Spectrane
