#pragma once

#include "idigitalfilter.h"

namespace Spectrane {

namespace Internal {
class MovingAverageFilterPrivate;
}

// Forward moving average over a window of samples: the noise filter of the
// response-time analysis.
class MovingAverageFilter : public IDigitalFilter
{
public:
    MovingAverageFilter();
    MovingAverageFilter(MovingAverageFilter const &other);
    MovingAverageFilter &operator=(MovingAverageFilter const &other);
    ~MovingAverageFilter() override;

    bool operator==(MovingAverageFilter const &other) const;
    bool operator!=(MovingAverageFilter const &other) const { return !(*this == other); }

    DigitalFilterPtr clone() const override;
    bool isSimilar(IDigitalFilter const *other) override;
    bool isSimilar(QSharedPointer<IDigitalFilter> other) override;
    QString name() const override;
    bool isValid() const override;
    bool isEnabled() const override;
    void setEnabled(bool enabled) override;
    QVector<double> filter(double samplingRate, QVector<double> samples) override;
    // Correction of a time in seconds measured on averaged samples; the first
    // argument is not used.
    double correction(double, double time) const override;

    void setAverage(int average);
    int average() const;
    static int defaultAverage();
    int minimumAverage() const;
    int maximumAverage() const;
    void setSamplingRate(double samplingRate);
    double samplingRate() const;

    double calculateAverage(QVector<double> const &samples, int first, int last);
    double movingAverageCorrection(double, double, double);

private:
    Internal::MovingAverageFilterPrivate *d;
};

} // namespace Spectrane
