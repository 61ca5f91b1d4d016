#pragma once

#include <QVector>

namespace Spectrane {

class Spectrum;
class TLCIPrivate;

// Television lighting consistency index of a measured spectrum against a reference spectrum. The holder
// keeps both spectra with the shape of CRI; no index is computed, so the list
// stays empty and the average 0.
class TLCI
{
public:
    TLCI();
    TLCI(Spectrum const &measurement, Spectrum const &reference);
    TLCI(TLCI const &other);
    TLCI &operator=(TLCI const &other);
    virtual ~TLCI();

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

    bool operator==(TLCI const &other) const;
    bool operator!=(TLCI const &other) const;

    static int maximumIndices();
    static int averageIndices();

private:
    TLCIPrivate *d;
};

} // namespace Spectrane
