#pragma once

#include <QVector>

namespace Spectrane {

class Spectrum;
class TLMFPrivate;

// Television luminaire matching factor of a measured spectrum against a reference spectrum. The holder
// keeps both spectra with the shape of CRI; no index is computed, so the list
// stays empty and the average 0.
class TLMF
{
public:
    TLMF();
    TLMF(Spectrum const &measurement, Spectrum const &reference);
    TLMF(TLMF const &other);
    TLMF &operator=(TLMF const &other);
    virtual ~TLMF();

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

    bool operator==(TLMF const &other) const;
    bool operator!=(TLMF const &other) const;

    static int maximumIndices();
    static int averageIndices();

private:
    TLMFPrivate *d;
};

} // namespace Spectrane
