#pragma once

#include <corvane/model/measurementdatafield.h>

namespace Measurements {

// The fitted display gamma of X, Y or Z of a gamma measurement (CIE 1931
// observer), times the scale; nothing while all three are zero. Text:
// exponent notation with 2 decimals in scientific notation, otherwise
// fixed with 2 decimals.
class GammaDataField : public Application::MeasurementDataField
{
    Q_OBJECT

public:
    enum GammaDataType : int { GammaX = 0, GammaY = 1, GammaZ = 2 };

    GammaDataField(GammaDataType type, int id, QString const &name, QString const &header,
                   QString const &group, double scale, QString const &format, bool showInMenu,
                   bool autoShow, bool visible);
    ~GammaDataField() override;

    bool supportsUserFormatting() const override;
    bool hasData(Application::IMeasurementPtr measurement) const override;
    QVariant data(Application::IMeasurementPtr measurement, bool formatted) const override;
    using Application::MeasurementDataField::data;
    void updateTooltip();

private:
    GammaDataType m_type;
};

} // namespace Measurements
