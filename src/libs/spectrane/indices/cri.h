#pragma once

#include <QVector>

namespace Spectrane {

class CRIPrivate;
class Spectrum;

// The CIE 13.3 test colour samples TCS01 to TCS14: 95 rows (360 to 830 nm at
// 5 nm) of the wavelength followed by the fourteen reflectance factors.
extern const double (&CRISamples)[95][15];

// Colour rendering indices R1 to R14 and Ra of a light source by the CIE 13.3
// test-colour method. An empty reference is generated at the source's
// correlated colour temperature: Planckian below the reference colour
// temperature, CIE daylight at or above it.
class CRI
{
public:
    enum Status : int {
        Success = 0,
        ReferenceNotGenerated = -1,
        NoColorTemperature = -2,
        StartsAbove420nm = -3,
        EndsBelow700nm = -4,
        DegenerateChromaticity = -5
    };

    CRI();
    CRI(Spectrum const &measurement, Spectrum const &reference, double referenceColorTemperature);
    CRI(Spectrum const &measurement, Spectrum const &reference);
    CRI(CRI const &other);
    CRI &operator=(CRI const &other);
    virtual ~CRI();

    virtual bool isEmpty() const;
    virtual bool isValid() const;

    static CRI calculate(Spectrum const &measurement, Spectrum const &reference,
                         double referenceColorTemperature);
    int calculate();

    Spectrum const &measurement() const;
    Spectrum const &reference() const;
    double referenceColorTemperature() const;
    void setReferenceColorTemperature(double temperature);

    int length() const;
    double at(int i) const;
    double operator[](int i) const;
    double &operator[](int i);
    QVector<double> data() const;
    double average() const;

    bool operator==(CRI const &other) const;
    bool operator!=(CRI const &other) const;

    static int maximumIndices();
    static int averageIndices();
    static double defaultReferenceColorTemperature();

    static bool checkTolerances(Spectrum const &test, Spectrum const &reference, double uvTolerance,
                                double cctTolerance);

private:
    CRIPrivate *d;
};

} // namespace Spectrane
