#pragma once

#include "temporal.h"

namespace Spectrane {

// Synthetic waveforms of the simulated meter: 0 a 15 Hz pulse, 1 sine,
// 2 cosine, 3 square wave, 4 triangle wave.
typedef int TemporalSimulationType;

namespace Internal {
class FlickerPrivate;
}

// A temporal series with its flicker analysis: amplitude spectrum, flicker
// frequency, weighted flicker level, percent flicker, flicker index and
// modulation. The analysis runs once in the analysing constructors.
class Flicker : public Temporal
{
public:
    Flicker();
    Flicker(double samplingInterval, QVector<double> samples, double minimumLimit,
            double maximumLimit, double maximumFlickerSearchFrequency);
    Flicker(double samplingInterval, QVector<double> samples, double minimumLimit,
            double maximumLimit, double maximumFlickerSearchFrequency, double calibrationFactor,
            PhotometricType type);
    Flicker(Temporal const &temporal, double maximumFlickerSearchFrequency);
    Flicker(Flicker const &other);
    Flicker &operator=(Flicker const &other);
    ~Flicker() override;

    static Flicker fromFrequencyData(double samplingInterval, QVector<double> frequencyAmplitudes,
                                     double minimumLimit, double maximumLimit,
                                     double maximumFlickerSearchFrequency);

    bool isEmpty() const override;
    bool isValid() const override;

    double flickerFrequency() const;
    double flickerLevel() const;
    double percentFlicker() const;
    double flickerIndex() const;
    double flickerModulationAmplitude() const;
    int status() const;
    QVector<double> frequencyAmplitudes() const;
    QVector<double> frequencies() const;
    double maximumflickerSearchFrequency() const;
    double maximumFrequency() const;
    double minimumFrequency() const;
    double totalFrequencyAmplitude() const;
    double flickerDCLevel() const;
    double minimumFrequencyIndex() const;
    double maximumFrequencyIndex() const;
    double maximumFlickerLevelIndex() const;

    bool isSimilar(Flicker const &other) const;
    // Compares the spectra only.
    bool operator==(Flicker const &other) const;
    bool operator!=(Flicker const &other) const { return !(*this == other); }
    // Spectrum bin k (not sample k).
    double &operator[](int k);
    double operator[](int k) const;

    // Number of cycles of `frequency` that the record spans.
    double cycleCount(double frequency) const;

    // Measures of one cycle of `frequency`; a cycle number outside the
    // record measures the middle cycle. The last argument is not used.
    double averageArea(double frequency, int cycle) const;
    double percentFlicker(double frequency, int cycle, int unused) const;
    double flickerIndex(double frequency, int cycle, int unused) const;
    double flickerModulationAmplitude(double frequency, int cycle, int unused) const;

    // Observer weighting of a flicker frequency: 1 below 20 Hz falling to
    // 0.01 at 60 Hz and above.
    static double scalingFactor(double frequency);
    static Flicker simulate(TemporalSimulationType type);

    static double maximumPercentFlicker(double frequency);
    static double stroboscopicEffectDetection(double frequency, double percentFlicker);
    static double stroboscopicEffectBorderlineFrequency(double percentFlicker);
    static double stroboscopicEffectAcceptability(double frequency, double borderlineFrequency);
    static double scaleToObserver(double amplitude, double frequency, double dcLevel);

private:
    friend class Internal::FlickerPrivate;
    Internal::FlickerPrivate *d;
};

QTextStream &operator<<(QTextStream &stream, Flicker const &flicker);
QTextStream &operator>>(QTextStream &stream, Flicker &flicker);
QDataStream &operator<<(QDataStream &stream, Flicker const &flicker);
QDataStream &operator>>(QDataStream &stream, Flicker &flicker);
QVariant &operator<<(QVariant &variant, Flicker const &flicker);
QVariant const &operator>>(QVariant const &variant, Flicker &flicker);

} // namespace Spectrane
