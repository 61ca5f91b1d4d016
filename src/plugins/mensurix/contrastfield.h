#pragma once

#include <corvane/model/measurementdatafield.h>

namespace Measurements {

// Contrast ratio, raster modulation or depth of modulation of a contrast
// measurement (CIE 1931 observer), times the scale. Text: "%.*g" with 5
// digits in decimal notation, as the other fields, otherwise exponent
// notation with 3 decimals.
class ContrastField : public Application::MeasurementDataField
{
    Q_OBJECT

public:
    enum ContrastFieldType : int { ContrastRatio = 0, RasterModulation = 1, DepthOfModulation = 2 };

    ContrastField(ContrastFieldType type, int id, QString const &name, QString const &header,
                  QString const &group, double scale, QString const &format, bool showInMenu,
                  bool autoShow, bool visible);
    ~ContrastField() override;

    bool supportsUserFormatting() const override;
    bool hasData(Application::IMeasurementPtr measurement) const override;
    QVariant data(Application::IMeasurementPtr measurement, bool formatted) const override;
    using Application::MeasurementDataField::data;

private:
    ContrastFieldType m_type;
};

} // namespace Measurements
