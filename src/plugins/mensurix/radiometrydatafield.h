#pragma once

#include <corvane/model/measurementdatafield.h>

namespace Measurements {

// The radiometric (spectrally integrated) transmittance, reflectance,
// absorptance or optical density of a ratio measurement of that kind; a
// transmittance that is not spectral gives nothing. Text: fixed with 6
// decimals in decimal notation, otherwise exponent notation with 3
// decimals.
class RadiometryDataField : public Application::MeasurementDataField
{
    Q_OBJECT

public:
    enum RadiometryFieldType : int {
        Transmittance = 0,
        Reflectance = 1,
        Absorptance = 2,
        OpticalDensity = 3
    };

    RadiometryDataField(RadiometryFieldType type, int id, QString const &name,
                        QString const &header, QString const &group, double scale,
                        QString const &format, bool showInMenu, bool autoShow, bool visible);
    ~RadiometryDataField() override;

    bool supportsUserFormatting() const override;
    // The measurement is of the kind and spectral.
    bool hasData(Application::IMeasurementPtr measurement) const override;
    QVariant data(Application::IMeasurementPtr measurement, bool formatted) const override;
    using Application::MeasurementDataField::data;

private:
    RadiometryFieldType m_type;
};

} // namespace Measurements
