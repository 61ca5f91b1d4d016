#pragma once

#include <corvane/model/measurementdatafield.h>

namespace Application {

// The fitted display gamma of X, Y or Z of a gamma measurement (CIE 1931
// observer), times the scale. Nothing while all three are zero, nor for a
// series no exponent fits (a flat one: the empty cell, as in the export).
// Text: exponent notation with 2 decimals in scientific notation, otherwise
// fixed with 2 decimals. Both programs show it alike; their field classes
// derive from it under the names their field lists store.
class GammaField : public MeasurementDataField
{
    Q_OBJECT

public:
    enum GammaDataType : int { GammaX = 0, GammaY = 1, GammaZ = 2 };

    GammaField(GammaDataType type, int id, QString const &name, QString const &header,
               QString const &group, double scale, QString const &format, bool showInMenu,
               bool autoShow, bool visible);
    ~GammaField() override;

    bool supportsUserFormatting() const override;
    bool hasData(IMeasurementPtr measurement) const override;
    QVariant data(IMeasurementPtr measurement, bool formatted) const override;
    using MeasurementDataField::data;
    void updateTooltip();

private:
    GammaDataType m_type;
};

} // namespace Application
