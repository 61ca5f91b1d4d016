#pragma once

#include <corvane/model/measurementdatafield.h>

#include <spectrane/temporal/temporal.h>

namespace Measurements {

// The photometric quantity (0 luminance, 1 illuminance, 2 luminous
// intensity, 3 luminous flux) of the measurement's colorimeter reading: its
// CIE 1931 Y, given only when the reading's accessory photometric mode is
// the field's kind. Text: "%.*g" with 5 digits in decimal notation,
// otherwise exponent notation with 3 decimals.
class PhotometricQuantityDataField : public Application::MeasurementDataField
{
    Q_OBJECT

public:
    PhotometricQuantityDataField(Spectrane::PhotometricType type, int id, QString const &name,
                                 QString const &header, QString const &group, double scale,
                                 QString const &format, bool showInMenu, bool autoShow,
                                 bool visible);
    ~PhotometricQuantityDataField() override;

    bool supportsUserFormatting() const override;
    bool hasData(Application::IMeasurementPtr measurement) const override;
    QVariant data(Application::IMeasurementPtr measurement, bool formatted) const override;
    using Application::MeasurementDataField::data;

private:
    Spectrane::PhotometricType m_type;
};

} // namespace Measurements
