#pragma once

#include <corvane/model/measurementdatafield.h>

#include <spectrane/spectra/spectrum.h>

namespace Measurements {

// The integrated radiometric quantity (radiance, irradiance, radiant intensity
// or radiant flux) of the measurement's spectral colorimeter reading, given
// only when the reading's accessory radiometric mode is the field's kind.
// Text: fixed with 6 decimals in decimal notation, otherwise exponent
// notation with 3 decimals.
class IntegratedRadiometricQuantityDataField : public Application::MeasurementDataField
{
    Q_OBJECT

public:
    IntegratedRadiometricQuantityDataField(Spectrane::RadiometricType type, int id,
                                           QString const &name, QString const &header,
                                           QString const &group, double scale,
                                           QString const &format, bool showInMenu, bool autoShow,
                                           bool visible);
    ~IntegratedRadiometricQuantityDataField() override;

    bool supportsUserFormatting() const override;
    bool hasData(Application::IMeasurementPtr measurement) const override;
    QVariant data(Application::IMeasurementPtr measurement, bool formatted) const override;
    using Application::MeasurementDataField::data;

private:
    Spectrane::RadiometricType m_type;
};

} // namespace Measurements
