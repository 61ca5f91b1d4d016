#pragma once

#include "colormatchingfunctiontype.h"

#include <QMetaType>
#include <QPointF>
#include <QSharedPointer>
#include <QVector>

class QDataStream;
class QIODevice;
class QString;
class QTextStream;
class QVariant;

namespace Spectrane {

class ColorMatchingFunction;
class Spectrum;
class Tristimulus;

// Kind of spectral quantity. Every spectrum the library builds is unspecified;
// the other values are for callers that group spectra.
enum RadiometricType : int {
    RadiometricTypeUnspecified = -1,
    RadiometricTypeRadiance = 0,
    RadiometricTypeIrradiance = 1,
    RadiometricTypeIntensity = 2,
    RadiometricTypeFlux = 3
};

// A resampling function: the spectrum and the target grid (start, end, step).
using InterpolationFunction = Spectrum (*)(Spectrum const &, double, double, double);

// A spectral quantity on a regular wavelength grid (nm) with one amplitude per
// grid point. Its statistics (extremes and radiometric energies) are refreshed
// by every changing operation except writes through the non-const operator[].
class Spectrum
{
public:
    enum FileFormat : int { CommaSeparated = 0, Readable = 1 };

    Spectrum();
    Spectrum(double start, double end, double delta, QVector<double> const &amplitudes);
    Spectrum(double start, double end, double delta, double value);
    Spectrum(Spectrum const &other);
    Spectrum &operator=(Spectrum const &other);
    virtual ~Spectrum();

    // Grid
    static int length(double start, double end, double delta);
    int length() const;
    double start() const;
    double end() const;
    double delta() const;
    double wavelength(int i) const;
    int toIndex(double wavelength) const;
    bool isEmpty() const;
    bool isValid() const;
    bool isSimilar(double start, double end, double delta) const;
    bool isSimilar(Spectrum const &other) const;
    RadiometricType radiometricType() const;

    // Amplitudes (no bounds check)
    double at(int i) const;
    double operator[](int i) const;
    double &operator[](int i);
    QVector<double> data() const;
    static QVector<QPointF> spectralPoints(Spectrum const &s, double dx = 0.0, double dy = 0.0);

    // Cached statistics
    double minimum() const;
    double maximum() const;
    int minimumIndex() const;
    int maximumIndex() const;
    double integratedRadiometricEnergy() const;
    double photonRadiometricEnergy() const;

    // Arithmetic; the right operand is resampled linearly onto this grid.
    Spectrum &operator+=(Spectrum const &other);
    Spectrum &operator-=(Spectrum const &other);
    Spectrum &operator*=(Spectrum const &other);
    Spectrum &operator/=(Spectrum const &other);
    Spectrum &operator+=(double value);
    Spectrum &operator-=(double value);
    Spectrum &operator*=(double value);
    Spectrum &operator/=(double value);
    Spectrum &pow(double exponent);
    static Spectrum filter(Spectrum const &a, Spectrum const &b);

    // Resampling with a function such as Interpolation::linear.
    Spectrum interpolate(Spectrum const &grid, InterpolationFunction method) const;
    Spectrum interpolate(double start, double end, double delta,
                         InterpolationFunction method) const;
    static Spectrum interpolate(double start, double end, double delta, Spectrum const &s,
                                InterpolationFunction method);

    bool operator==(Spectrum const &other) const;
    bool operator!=(Spectrum const &other) const;

    // Text file. A path names a file a user chose: only a regular file of
    // at most maximumFileSize() bytes is read; *reason says why another is
    // refused (an invalid spectrum then).
    static Spectrum fromFile(QString const &path, QString &name, QString *reason = nullptr);
    static Spectrum fromFile(QIODevice *device, QString &name);
    static bool toFile(Spectrum const &s, QString const &path, FileFormat format = Readable);
    static qint64 maximumFileSize();
    static bool toFile(Spectrum const &s, QIODevice *device, QString const &name,
                       FileFormat format = Readable);

    // Generated spectra
    static Spectrum blackbody(double temperature);
    static Spectrum blackbody(double start, double end, double delta, double temperature);
    static Spectrum daylight(double temperature);
    static Spectrum daylight(double start, double end, double delta, double temperature);

    // Tristimulus values (683.002 lm/W times the integral of the products)
    static Tristimulus toTristimulus(Spectrum const &s, ColorMatchingFunctionType type);
    Tristimulus toTristimulus(ColorMatchingFunctionType type) const;
    Tristimulus tristimulus(ColorMatchingFunctionType type) const;
    Tristimulus toTristimulus(QSharedPointer<ColorMatchingFunction> cmf) const;
    Tristimulus tristimulus(QSharedPointer<ColorMatchingFunction> cmf) const;
    Spectrum normalize(double value, ColorMatchingFunctionType type) const;
    Spectrum normalize(double value, QSharedPointer<ColorMatchingFunction> cmf) const;

    // Sums and integrals
    static double integral(Spectrum const &s);
    double integral() const;
    static double integral(Spectrum const &s, double from, double to);
    double sum(double from, double to) const;
    double sum() const;
    double absSum(double from, double to) const;
    double absSum() const;
    static bool radiometricEnergy(Spectrum const &s, double &integrated, double &photon);
    bool radiometricEnergy(double &integrated, double &photon) const;
    static double integratedRadiometricEnergy(Spectrum const &s);
    static double photonRadiometricEnergy(Spectrum const &s);
    static double f1prime(Spectrum const &reference, Spectrum const &response, double from,
                          double to);
    double f1prime(Spectrum const &response, double from, double to) const;

    // Peaks
    static double peak(Spectrum const &s, int &index);
    double peak(int &index) const;
    static double centroid(QVector<double> const &values, int from, int to, int halfWidth);
    static double bandwidth(QVector<double> const &values, int from, int to, int halfWidth);

    // What a spectrum holds, in its own block rather than a block of its
    // own: a long session keeps a spectrum per measurement. The doubles
    // first, so that the three ints share one word's padding.
    struct Data
    {
        double start = 0.0;
        double end = 0.0;
        double delta = 0.0;
        QVector<double> amplitudes;
        double minimum = 0.0;
        double maximum = 0.0;
        double integratedRadiometricEnergy = 0.0;
        double photonRadiometricEnergy = 0.0;
        int radiometricType = -1;
        int minimumIndex = 0;
        int maximumIndex = 0;
    };

private:
    friend void operator>>(QVariant const &variant, Spectrum &s);
    void refresh();

    Data d;
};

Spectrum operator+(Spectrum const &a, Spectrum const &b);
Spectrum operator-(Spectrum const &a, Spectrum const &b);
Spectrum operator*(Spectrum const &a, Spectrum const &b);
Spectrum operator/(Spectrum const &a, Spectrum const &b);
Spectrum operator*(Spectrum const &s, double value);
Spectrum operator/(Spectrum const &s, double value);
Spectrum pow(Spectrum const &s, double exponent);

void operator<<(QVariant &variant, Spectrum const &s);
void operator>>(QVariant const &variant, Spectrum &s);
QDataStream &operator<<(QDataStream &stream, Spectrum const &s);
QDataStream &operator>>(QDataStream &stream, Spectrum &s);
QTextStream &operator<<(QTextStream &stream, Spectrum const &s);
QTextStream &operator>>(QTextStream &stream, Spectrum &s);

} // namespace Spectrane

Q_DECLARE_METATYPE(Spectrane::Spectrum)
