/*
 * Declares a clamping filter that is configured through its limits and then applied to whole
 * records. Its settings sit behind a pointer to a private class, which keeps them out of this
 * header.
 */
#pragma once

#include "idigitalfilter.h"

namespace Spectrane {

namespace Internal {
class LimitFilterPrivate;
}

// Clamps samples between two fractions (0 .. 1) of the record's range.
class LimitFilter : public IDigitalFilter
{
public:
    LimitFilter();
    LimitFilter(LimitFilter const &other);
    LimitFilter &operator=(LimitFilter const &other);
    ~LimitFilter() override;

    bool operator==(LimitFilter const &other) const;
    bool operator!=(LimitFilter const &other) const { return !(*this == other); }

    DigitalFilterPtr clone() const override;
    bool isSimilar(IDigitalFilter const *other) override;
    bool isSimilar(QSharedPointer<IDigitalFilter> other) override;
    QString name() const override;
    // Tests the lower limit against 0 and the upper against 1; while this is false, filter()
    // returns its input unchanged.
    bool isValid() const override;
    bool isEnabled() const override;
    void setEnabled(bool enabled) override;
    // The sampling rate argument plays no part, since clamping depends on sample values alone.
    QVector<double> filter(double samplingRate, QVector<double> samples) override;
    double correction(double, double) const override;

    void setLimits(double lower, double upper);
    void setLowerLimit(double lower);
    void setUpperLimit(double upper);
    double lowerLimit() const;
    double upperLimit() const;
    static double defaultLowerLimit();
    static double defaultUpperLimit();
    double minimumLimit() const;
    double maximumLimit() const;
    void setSamplingRate(double samplingRate);
    double samplingRate() const;

private:
    // Owned by this instance: allocated in each constructor and deleted in the destructor.
    Internal::LimitFilterPrivate *d;
};

} // namespace Spectrane
