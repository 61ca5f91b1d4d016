#pragma once

#include <corvane/model/measurementdatafield.h>

#include <spectrane/colorimetry/tristimulus.h>

namespace Application {

// What the kind of a field asks of the tristimulus value it computes with.
struct TristimulusNeed
{
    // The CIE 1964 observer's value, rather than the one the field observes
    // with otherwise (see observedTristimulus).
    bool tenDegree = false;
    // A full tristimulus value, not only a luminance.
    bool full = true;
    // With `tenDegree` and `full`: the full value asked is the CIE 1931
    // observer's, not the CIE 1964 one.
    bool fullOfTwoDegree = false;
};

// The tristimulus value the field computes with, from the measurement's
// reading, or from its spectrum over `*range` when a range is given; false
// unless there is one, it is not empty and it meets the need.
bool neededTristimulus(MeasurementDataField const &field, IMeasurementPtr const &measurement,
                       Spectrane::SpectralRange const *range, TristimulusNeed const &need,
                       Spectrane::Tristimulus &out);

// A field whose value is worked out from the tristimulus value of the
// measurement's reading, or of its spectrum over a range: it has data when
// that value meets what its kind needs.
class ObservedTristimulusField : public MeasurementDataField
{
    Q_OBJECT

public:
    using MeasurementDataField::MeasurementDataField;
    ~ObservedTristimulusField() override;

    bool hasData(IMeasurementPtr measurement) const override;
    QVariant data(IMeasurementPtr measurement, bool formatted) const override;
    // From the measurement's spectrum over the range; empty without one.
    QVariant data(IMeasurementPtr measurement, Spectrane::SpectralRange const &range,
                  bool formatted) const override;
    using MeasurementDataField::data;

protected:
    // What the field's kind needs; false for a kind that gives no value.
    virtual bool need(TristimulusNeed &need) const = 0;
    // The field's value, as a number or as text, of a tristimulus value
    // that meets the need; empty where the kind shows nothing.
    virtual QVariant value(Spectrane::Tristimulus const &tristimulus, bool formatted) const = 0;
};

} // namespace Application
