#pragma once

#include <corvane/model/measurementdatafield.h>

namespace Spectrane {
class Tristimulus;
}

namespace Measurements {

// The correlated colour temperature (K), its reciprocal (mired) or the
// signed distance from the Planckian locus in the CIE 1960 uv diagram, of
// the measurement's reading (CIE 1931 observer). The text puts the value
// into the field's format with 0, 1 or 4 decimals; the scale is not used.
class CCTDataField : public Application::MeasurementDataField
{
    Q_OBJECT

public:
    enum CCTFieldType : int { CCT = 0, MK = 1, UVDeviation = 2 };

    CCTDataField(CCTFieldType type, int id, QString const &name, QString const &header,
                 QString const &group, double scale, QString const &format, bool showInMenu,
                 bool autoShow, bool visible);
    ~CCTDataField() override;

    bool supportsUserFormatting() const override;
    bool hasData(Application::IMeasurementPtr measurement) const override;
    QVariant data(Application::IMeasurementPtr measurement, bool formatted) const override;
    // From the measurement's spectrum over the range; empty without one.
    QVariant data(Application::IMeasurementPtr measurement, Spectrane::SpectralRange const &range,
                  bool formatted) const override;
    using Application::MeasurementDataField::data;

private:
    QVariant value(Spectrane::Tristimulus const &tristimulus, bool formatted) const;

    CCTFieldType m_type;
};

} // namespace Measurements
