#pragma once

#include <QVector>

class QDataStream;
class QTextStream;
class QVariant;

namespace Spectrane {

// Kind of photometric quantity that the samples of a series represent.
// -1 none, 0 luminance, 1 illuminance, 2 luminous intensity, 3 luminous flux.
typedef int PhotometricType;

namespace Internal {
class TemporalPrivate;
}

// A light level sampled at a fixed interval: the waveform that a meter records
// in temporal mode and that the flicker and response-time analyses work on.
class Temporal
{
public:
    Temporal();
    Temporal(double samplingInterval, QVector<double> amplitudes, double minimumLimit,
             double maximumLimit);
    Temporal(double samplingInterval, QVector<double> amplitudes, double minimumLimit,
             double maximumLimit, double calibrationFactor, PhotometricType type);
    Temporal(Temporal const &other);
    Temporal &operator=(Temporal const &other);
    virtual ~Temporal();

    virtual bool isEmpty() const;
    virtual bool isValid() const;

    // Recomputes the extremes from the samples.
    void calculateTimeLimits();

    double samplingInterval() const { return m_samplingInterval; }
    double samplingRate() const;
    QVector<double> timeAmplitudes() const { return m_amplitudes; }
    // The time of each sample from the first (sample index times the
    // sampling interval), worked out when asked for.
    QVector<double> intervals() const;
    double minimumAmplitude() const { return m_minimumAmplitude; }
    double maximumAmplitude() const { return m_maximumAmplitude; }
    int minimumAmplitudeIndex() const { return m_minimumAmplitudeIndex; }
    int maximumAmplitudeIndex() const { return m_maximumAmplitudeIndex; }
    double minimumAmplitudeLimit() const { return m_minimumAmplitudeLimit; }
    double maximumAmplitudeLimit() const { return m_maximumAmplitudeLimit; }
    double calibrationFactor() const { return m_calibrationFactor; }
    PhotometricType photometricType() const { return m_photometricType; }

    bool isSimilar(Temporal const &other) const;
    bool operator==(Temporal const &other) const;
    bool operator!=(Temporal const &other) const { return !(*this == other); }

    // Changing a sample does not recompute the extremes.
    double &operator[](int index);
    double operator[](int index) const;

    static int findClosestIndex(double time, QVector<double> amplitudes, double samplingInterval);

protected:
    // For a series that finds its extremes in a pass of its own over the
    // samples: made without them, until takeExtremes() gives their places.
    struct ExtremesLater
    {
    };
    Temporal(double samplingInterval, QVector<double> amplitudes, double minimumLimit,
             double maximumLimit, ExtremesLater);
    Temporal(double samplingInterval, QVector<double> amplitudes, double minimumLimit,
             double maximumLimit, double calibrationFactor, PhotometricType type, ExtremesLater);
    // The extremes are the samples at these places (nothing without samples).
    void takeExtremes(int maximumIndex, int minimumIndex);

private:
    Internal::TemporalPrivate *d;
    double m_calibrationFactor = 0.0;
    PhotometricType m_photometricType = -1;
    QVector<double> m_amplitudes;
    double m_samplingInterval = 0.0;
    int m_minimumAmplitudeIndex = 0;
    int m_maximumAmplitudeIndex = 0;
    double m_maximumAmplitude = 0.0;
    double m_minimumAmplitude = 0.0;
    double m_maximumAmplitudeLimit = 0.0;
    double m_minimumAmplitudeLimit = 0.0;
};

// The series carries no persistent form: these write an empty value and read
// nothing into the series.
QTextStream &operator<<(QTextStream &stream, Temporal const &temporal);
QTextStream &operator>>(QTextStream &stream, Temporal &temporal);
QDataStream &operator<<(QDataStream &stream, Temporal const &temporal);
QDataStream &operator>>(QDataStream &stream, Temporal &temporal);
QVariant &operator<<(QVariant &variant, Temporal const &temporal);
QVariant const &operator>>(QVariant const &variant, Temporal &temporal);

} // namespace Spectrane
