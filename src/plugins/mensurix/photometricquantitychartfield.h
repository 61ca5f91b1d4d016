#pragma once

#include <corvane/model/measurementchartfield.h>

#include <spectrane/temporal/temporal.h>

namespace Measurements {

// The photometric quantity of the photometric quantity data field as a
// plain number for trend charts: the CIE 1931 Y of a colorimeter reading
// taken in the accessory photometric mode of the field's kind, times the
// scale.
class PhotometricQuantityChartField : public Application::MeasurementChartField
{
    Q_OBJECT

public:
    PhotometricQuantityChartField(Spectrane::PhotometricType type, int id, QString const &name,
                                  QString const &header, double scale, QString const &format,
                                  bool visible);
    ~PhotometricQuantityChartField() override;

    bool hasData(Application::IMeasurementPtr measurement) const override;
    QVariant data(Application::IMeasurementPtr measurement) const override;

private:
    Spectrane::PhotometricType m_type;
};

} // namespace Measurements
