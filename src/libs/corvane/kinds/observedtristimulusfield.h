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
    // observer's, not the CIE 1964 one (the field's form sets it).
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
    // What the two programs' fields of these kinds do differently.
    struct Form
    {
        // Whether the CIE 1931 kinds follow the owner's colour-matching
        // function when one is set.
        bool followsColorMatchingFunction = false;
        // Whether the CIE 1964 kinds that need a full value ask for a full
        // CIE 1931 value (rather than a full CIE 1964 one) beside a
        // non-empty CIE 1964 value.
        bool tenDegreeNeedsTwoDegree = false;
        // Whether a value that is not finite shows nothing.
        bool nonFiniteShowsNothing = false;
        // Whether a measurement without a spectrum answers for a range from
        // its reading (rather than with nothing); the tristimulus kinds ask
        // it.
        bool readingWithoutSpectrum = false;
    };

    ObservedTristimulusField(Form const &form, int id, QString const &name, QString const &header,
                             QString const &group, double scale, QString const &format,
                             bool showInMenu, bool autoShow, bool visible);
    ~ObservedTristimulusField() override;

    bool hasData(IMeasurementPtr measurement) const override;
    QVariant data(IMeasurementPtr measurement, bool formatted) const override;
    // From the measurement's spectrum over the range; empty without one.
    QVariant data(IMeasurementPtr measurement, Spectrane::SpectralRange const &range,
                  bool formatted) const override;
    using MeasurementDataField::data;

protected:
    Form const &form() const { return m_form; }
    // False for a value that is not finite where the form shows nothing for
    // it.
    bool shows(double value) const;
    // What the field's kind needs; false for a kind that gives no value.
    // The form's choice of the full value's observer is added to it.
    virtual bool need(TristimulusNeed &need) const = 0;
    // The field's value, as a number or as text, of a tristimulus value
    // that meets the need; empty where the kind shows nothing.
    virtual QVariant value(Spectrane::Tristimulus const &tristimulus, bool formatted) const = 0;

private:
    // What the field's kind needs, with the form's choice added.
    bool needOfForm(TristimulusNeed &need) const;

    Form m_form;
};

} // namespace Application
