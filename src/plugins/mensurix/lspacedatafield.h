#pragma once

#include <corvane/kinds/lspacefield.h>

namespace Measurements {

// An L*a*b* or L*u*v* quantity of the calibration programs. Text: fixed with
// the quantity's decimals in decimal notation, otherwise exponent notation
// with 3 decimals; a value that is not finite shows nothing.
class LSpaceDataField : public Application::LSpaceField
{
    Q_OBJECT

public:
    using LSpaceField::LSpaceField;
    ~LSpaceDataField() override;

    QVariant data(Application::IMeasurementPtr measurement, bool formatted) const override;
    using Application::MeasurementDataField::data;
};

} // namespace Measurements
