#pragma once

#include <corvane/model/measurementdatafield.h>

namespace Spectrane {
class Tristimulus;
}

namespace Measurements {

// A chromaticity coordinate of the measurement's reading: x, y, u, v, u',
// v' (CIE 1931 observer) or x10, y10 (CIE 1964). The kinds 2, 5, 8 and 11
// stand for no coordinate and never give a value. A chromaticity field:
// "Standard Precision" (4 decimals, also the default) or "Extended
// Precision" (8 decimals).
class CIEDataField : public Application::MeasurementDataField
{
    Q_OBJECT

public:
    enum CIEFieldType : int {
        CIEx = 0,
        CIEy = 1,
        CIEz = 2,
        CIEu = 3,
        CIEv = 4,
        CIEw = 5,
        CIEup = 6,
        CIEvp = 7,
        CIEwp = 8,
        CIEx10 = 9,
        CIEy10 = 10,
        CIEz10 = 11
    };

    CIEDataField(CIEFieldType type, int id, QString const &name, QString const &header,
                 QString const &group, double scale, QString const &format, bool showInMenu,
                 bool autoShow, bool visible);
    ~CIEDataField() override;

    Application::MeasurementDataFieldType type() const override;
    bool supportsUserFormatting() const override;
    bool hasData(Application::IMeasurementPtr measurement) const override;
    QVariant data(Application::IMeasurementPtr measurement, bool formatted) const override;
    // From the measurement's spectrum over the range; empty without one.
    QVariant data(Application::IMeasurementPtr measurement, Spectrane::SpectralRange const &range,
                  bool formatted) const override;
    using Application::MeasurementDataField::data;

    // The coordinate times the scale, as a number or as text.
    QVariant formatData(double value, bool formatted) const;

private:
    template<typename Source> QVariant value(Source const &source, bool formatted) const;

    CIEFieldType m_type;
};

} // namespace Measurements
