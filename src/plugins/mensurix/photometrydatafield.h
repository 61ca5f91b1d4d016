#pragma once

#include <corvane/model/measurementdatafield.h>

namespace Measurements {

// The photometric (luminance-weighted, CIE 1931 observer) transmittance,
// reflectance, absorptance or optical density of a ratio measurement of
// that kind; a reflectance with a spectral reference gives nothing. Text:
// "%.*g" with 5 digits in decimal notation, otherwise exponent notation
// with 3 decimals.
class PhotometryDataField : public Application::MeasurementDataField
{
    Q_OBJECT

public:
    enum PhotometryFieldType : int {
        Transmittance = 0,
        Reflectance = 1,
        Absorptance = 2,
        OpticalDensity = 3
    };

    PhotometryDataField(PhotometryFieldType type, int id, QString const &name,
                        QString const &header, QString const &group, double scale,
                        QString const &format, bool showInMenu, bool autoShow, bool visible);
    ~PhotometryDataField() override;

    bool supportsUserFormatting() const override;
    bool hasData(Application::IMeasurementPtr measurement) const override;
    QVariant data(Application::IMeasurementPtr measurement, bool formatted) const override;
    using Application::MeasurementDataField::data;

private:
    PhotometryFieldType m_type;
};

} // namespace Measurements
