#pragma once

#include <QVector>

namespace Spectrane {

class Spectrum;
class SSIPrivate;

// Spectral similarity index of a measured spectrum against a reference spectrum. The holder
// keeps both spectra with the shape of CRI; no index is computed, so the list
// stays empty and the average 0.
class SSI
{
public:
    SSI();
    SSI(Spectrum const &measurement, Spectrum const &reference);
    SSI(SSI const &other);
    SSI &operator=(SSI const &other);
    virtual ~SSI();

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

    bool operator==(SSI const &other) const;
    bool operator!=(SSI const &other) const;

    static int maximumIndices();
    static int averageIndices();

private:
    SSIPrivate *d;
};

} // namespace Spectrane
