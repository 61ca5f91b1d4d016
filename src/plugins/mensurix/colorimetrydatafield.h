#pragma once

#include <corvane/model/measurementdatafield.h>

namespace Measurements {

// One tristimulus value of the measurement's reading: exactly the
// tristimulus field's plain value for the same kind. The spectral range is
// not used.
class ColorimetryDataField : public Application::MeasurementDataField
{
    Q_OBJECT

public:
    enum ColorimetryFieldType : int { X = 0, Y = 1, Z = 2, X10 = 3, Y10 = 4, Z10 = 5 };

    ColorimetryDataField(ColorimetryFieldType type, int id, QString const &name,
                         QString const &header, QString const &group, double scale,
                         QString const &format, bool showInMenu, bool autoShow, bool visible);
    ~ColorimetryDataField() override;

    bool supportsUserFormatting() const override;
    bool hasData(Application::IMeasurementPtr measurement) const override;
    QVariant data(Application::IMeasurementPtr measurement, bool formatted) const override;
    using Application::MeasurementDataField::data;

private:
    ColorimetryFieldType m_type;
};

} // namespace Measurements
