#pragma once

#include <corvane/model/measurementdatafield.h>

#include <spectrane/spectra/spectrum.h>

namespace Measurements {

// The photon counterpart of the integrated radiometric quantity: the
// integrated photon quantity of the measurement's spectral colorimeter
// reading, given only when the reading's accessory radiometric mode is the
// field's kind. Text as the integrated quantity's.
class PhotonRadiometricQuantityDataField : public Application::MeasurementDataField
{
    Q_OBJECT

public:
    PhotonRadiometricQuantityDataField(Spectrane::RadiometricType type, int id, QString const &name,
                                       QString const &header, QString const &group, double scale,
                                       QString const &format, bool showInMenu, bool autoShow,
                                       bool visible);
    ~PhotonRadiometricQuantityDataField() override;

    bool supportsUserFormatting() const override;
    bool hasData(Application::IMeasurementPtr measurement) const override;
    QVariant data(Application::IMeasurementPtr measurement, bool formatted) const override;
    using Application::MeasurementDataField::data;

private:
    Spectrane::RadiometricType m_type;
};

} // namespace Measurements
