#pragma once

#include <corvane/model/measurementdatafield.h>

namespace Measurements {

// X, Y or Z of the measurement's reading under the CIE 1931 observer, or
// X10, Y10, Z10 under the CIE 1964 observer. Y and Y10 need no full
// tristimulus value, so a luminance-only reading still gives them. Text:
// "%.*g" with 5 digits in decimal notation, otherwise exponent notation
// with 3 decimals.
class TristimulusDataField : public Application::MeasurementDataField
{
    Q_OBJECT

public:
    enum TristimulusFieldType : int { X = 0, Y = 1, Z = 2, X10 = 3, Y10 = 4, Z10 = 5 };

    TristimulusDataField(TristimulusFieldType type, int id, QString const &name,
                         QString const &header, QString const &group, double scale,
                         QString const &format, bool showInMenu, bool autoShow, bool visible);
    ~TristimulusDataField() override;

    bool supportsUserFormatting() const override;
    bool hasData(Application::IMeasurementPtr measurement) const override;
    QVariant data(Application::IMeasurementPtr measurement, bool formatted) const override;
    // From the measurement's spectrum over the range; a measurement without
    // a spectrum answers from its reading.
    QVariant data(Application::IMeasurementPtr measurement, Spectrane::SpectralRange const &range,
                  bool formatted) const override;
    using Application::MeasurementDataField::data;

private:
    TristimulusFieldType m_type;
};

} // namespace Measurements
