#pragma once

#include <corvane/model/measurement.h>
#include <corvane/model/readingresults.h>

#include <spectrane/colourspaces/lab.h>
#include <spectrane/colourspaces/luv.h>
#include <spectrane/spectra/colormatchingfunctiontype.h>

#include <QHash>
#include <QSharedPointer>

namespace Spectrane {
class ColorMatchingFunction;
}

namespace Application {

namespace Internal {
// The value a white-referenced measurement keeps, by its type.
template<typename Observer>
Spectrane::Lab whiteReferencedValue(Spectrane::Lab const &, Meter::IReadingPtr const &source,
                                    Meter::IReadingPtr const &reference,
                                    Meter::IReadingPtr const &sample, Observer const &observer)
{
    return labOfReadings(source, reference, sample, observer);
}

template<typename Observer>
Spectrane::Luv whiteReferencedValue(Spectrane::Luv const &, Meter::IReadingPtr const &source,
                                    Meter::IReadingPtr const &reference,
                                    Meter::IReadingPtr const &sample, Observer const &observer)
{
    return luvOfReadings(source, reference, sample, observer);
}
} // namespace Internal

// A sample's colour (Value: Spectrane::Lab or Spectrane::Luv) against a
// reference white, in three slots (0 source, 1 reference, 2 sample): from
// three spectral readings (the sample's factor against the source applied
// to the reference spectrum, under both standard observers), or from the
// CIE 1931 values of reference and sample (slot 0 then plays no part and
// may be empty). The measuring workspace and the calibration programs
// name the value after its kind; both keep it here.
template<typename Value> class WhiteReferencedMeasurement : public Measurement
{
public:
    // Whether a source, where there is one, must itself be a tristimulus
    // reading for the measurement to be valid.
    enum class SourceRule { Unchecked, Tristimulus };

    void setSource(Meter::IReadingPtr reading) { setReading(0, reading); }
    void setReference(Meter::IReadingPtr reading) { setReading(1, reading); }
    void setSample(Meter::IReadingPtr reading) { setReading(2, reading); }
    Meter::IReadingPtr source() const { return reading(0); }
    Meter::IReadingPtr reference() const { return reading(1); }
    Meter::IReadingPtr sample() const { return reading(2); }
    // The three slots, then the values computed again.
    void setSourceReferenceSample(Meter::IReadingPtr source, Meter::IReadingPtr reference,
                                  Meter::IReadingPtr sample)
    {
        setSource(source);
        setReference(reference);
        setSample(sample);
        update();
    }

    // Recomputes the values from the readings: only what they give is kept.
    void update()
    {
        m_values.clear();
        if (!Measurement::isValid())
            return;
        Meter::IReadingPtr const s = source();
        Meter::IReadingPtr const r = reference();
        Meter::IReadingPtr const p = sample();
        switch (lspaceCase(s, r, p)) {
        case LSpaceCase::Spectral:
            m_values.insert(Spectrane::CIE1931_2Degree,
                            compute(s, r, p, Spectrane::CIE1931_2Degree));
            m_values.insert(Spectrane::CIE1964_10Degree,
                            compute(s, r, p, Spectrane::CIE1964_10Degree));
            break;
        case LSpaceCase::Tristimulus:
            m_values.insert(Spectrane::CIE1931_2Degree,
                            compute(s, r, p, Spectrane::CIE1931_2Degree));
            break;
        case LSpaceCase::None:
            break;
        }
    }

    // Spectral readings are tristimulus readings as well.
    bool isValid() const override
    {
        if (!Measurement::isValid() || !tristimulusReading(reference())
            || !tristimulusReading(sample()))
            return false;
        Meter::IReadingPtr const s = source();
        return m_sourceRule == SourceRule::Unchecked || !s || tristimulusReading(s);
    }

    void deserialize(QMap<QString, QVariant> const &data,
                     Core::ISerializationContext *context) override
    {
        Measurement::deserialize(data, context);
        update();
    }

protected:
    WhiteReferencedMeasurement(MeasurementTypeId id, SourceRule rule)
        : Measurement(id)
        , m_sourceRule(rule)
    {
        setCount(3);
    }

    WhiteReferencedMeasurement(MeasurementTypeId id, SourceRule rule, Meter::IReadingPtr source,
                               Meter::IReadingPtr reference, Meter::IReadingPtr sample)
        : WhiteReferencedMeasurement(id, rule)
    {
        setSourceReferenceSample(source, reference, sample);
    }

    // The value update() found for the observer; all zero when none was.
    Value value(Spectrane::ColorMatchingFunctionType type) const
    {
        return m_values.value(type, Value());
    }
    // A user colour-matching function keeps no value: all zero.
    Value value(QSharedPointer<Spectrane::ColorMatchingFunction> const &) const { return Value(); }
    // Another reading against this measurement's source and reference,
    // computed at each call.
    template<typename Observer>
    Value valueOf(Meter::IReadingPtr const &other, Observer const &observer) const
    {
        if (!Measurement::isValid())
            return Value();
        return compute(source(), reference(), other, observer);
    }

private:
    template<typename Observer>
    static Value compute(Meter::IReadingPtr const &s, Meter::IReadingPtr const &r,
                         Meter::IReadingPtr const &p, Observer const &observer)
    {
        return Internal::whiteReferencedValue(Value(), s, r, p, observer);
    }

    SourceRule const m_sourceRule;
    QHash<int, Value> m_values;
};

} // namespace Application
