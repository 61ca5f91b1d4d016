#pragma once

#include <corvane/kinds/observedtristimulusfield.h>

namespace Application {

// X, Y or Z of the measurement's reading under the CIE 1931 observer, or
// X10, Y10, Z10 under the CIE 1964 observer, times the scale. Y and Y10 need
// no full tristimulus value, so a luminance-only reading still gives them.
// Text: "%.*g" with 5 digits in decimal notation, otherwise exponent
// notation with 3 decimals. The programs' field classes derive from it and
// say what they do differently.
class TristimulusField : public ObservedTristimulusField
{
    Q_OBJECT

public:
    enum TristimulusFieldType : int { X = 0, Y = 1, Z = 2, X10 = 3, Y10 = 4, Z10 = 5 };

    TristimulusField(TristimulusFieldType type, Form const &form, int id, QString const &name,
                     QString const &header, QString const &group, double scale,
                     QString const &format, bool showInMenu, bool autoShow, bool visible);
    ~TristimulusField() override;

    bool supportsUserFormatting() const override;
    bool supportsColorMatchingFunction() const override;
    QVariant data(IMeasurementPtr measurement, Spectrane::SpectralRange const &range,
                  bool formatted) const override;
    using ObservedTristimulusField::data;

protected:
    bool need(TristimulusNeed &need) const override;
    QVariant value(Spectrane::Tristimulus const &tristimulus, bool formatted) const override;

private:
    TristimulusFieldType m_type;
};

} // namespace Application
