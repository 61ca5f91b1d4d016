#pragma once

#include "idigitalfilter.h"

class QDataStream;
class QTextStream;
class QVariant;

namespace Spectrane {

// Filter family: 2 Butterworth, 3 Chebyshev I, 4 Chebyshev II.
typedef int FilterFamily;
// Filter type: 1 low pass, 2 high pass, 3 and 4 band pass, 5 band stop,
// 6 low shelf, 7 high shelf, 8 band shelf.
typedef int FilterType;

namespace Internal {
class DSPFilterPrivate;
}

// An IIR filter of temporal samples. Butterworth low-pass, high-pass,
// band-pass, band-stop and low-shelf designs are applied; every other design
// passes the samples unchanged.
class DSPFilter : public IDigitalFilter
{
public:
    DSPFilter();
    DSPFilter(FilterFamily family, FilterType type);
    DSPFilter(FilterFamily family, FilterType type, int order, double cutoffFrequency,
              double bandwidth);
    DSPFilter(DSPFilter const &other);
    DSPFilter &operator=(DSPFilter const &other);
    ~DSPFilter() override;

    bool operator==(DSPFilter const &other) const;
    bool operator!=(DSPFilter const &other) const { return !(*this == other); }

    DigitalFilterPtr clone() const override;
    bool isSimilar(IDigitalFilter const *other) override;
    bool isSimilar(QSharedPointer<IDigitalFilter> other) override;
    QString name() const override;
    bool isValid() const override;
    bool isEnabled() const override;
    void setEnabled(bool enabled) override;
    QVector<double> filter(double samplingRate, QVector<double> samples) override;
    double correction(double a, double b) const override;

    // Cutoff (or centre) frequency in Hz.
    virtual double cutoffFrequency() const;
    virtual void setCutoffFrequency(double frequency);
    // Band width in Hz; the gain in dB for the shelf.
    virtual double bandwidth() const;
    virtual void setBandwidth(double bandwidth);
    virtual int order() const;
    virtual void setOrder(int order);

    FilterFamily family() const;
    void setFamily(FilterFamily family);
    FilterType type() const;
    void setType(FilterType type);

private:
    Internal::DSPFilterPrivate *d;
};

// The filter carries no persistent form: these write an empty value and
// read nothing into the filter.
QTextStream &operator<<(QTextStream &stream, DSPFilter const &filter);
QTextStream &operator>>(QTextStream &stream, DSPFilter &filter);
QDataStream &operator<<(QDataStream &stream, DSPFilter const &filter);
QDataStream &operator>>(QDataStream &stream, DSPFilter &filter);
QVariant &operator<<(QVariant &variant, DSPFilter const &filter);
QVariant const &operator>>(QVariant const &variant, DSPFilter &filter);

} // namespace Spectrane
