#pragma once

#include <corvane/model/measurementdatafield.h>

#include <meter/ireading.h>

namespace Measurements {

// One CIE 1976 L*a*b* or L*u*v* quantity of a Lab or Luv measurement (CIE
// 1931 observer), or the colour or hue difference between the measurement
// and a reference sample evaluated against the same reference white. Text:
// fixed with the quantity's decimals in decimal notation, otherwise
// exponent notation with 3 decimals.
class LSpaceDataField : public Application::MeasurementDataField
{
    Q_OBJECT

public:
    enum LSpaceDataType : int {
        L = 0,
        a = 1,
        b = 2,
        u = 3,
        v = 4,
        Cab = 5,
        Hab = 6,
        Cuv = 7,
        Huv = 8,
        Suv = 9,
        DeltaEab = 10,
        DeltaHab = 11,
        DeltaEuv = 12,
        DeltaHuv = 13
    };

    LSpaceDataField(LSpaceDataType type, int id, QString const &name, QString const &header,
                    QString const &group, double scale, QString const &format, bool showInMenu,
                    bool autoShow, bool visible);
    ~LSpaceDataField() override;

    bool supportsUserFormatting() const override;
    bool hasData(Application::IMeasurementPtr measurement) const override;
    QVariant data(Application::IMeasurementPtr measurement, bool formatted) const override;
    using Application::MeasurementDataField::data;

    Meter::IReadingPtr referenceSample() const { return m_reference; }
    void setReferenceSample(Meter::IReadingPtr reading);

private:
    LSpaceDataType m_type;
    Meter::IReadingPtr m_reference;
};

} // namespace Measurements
