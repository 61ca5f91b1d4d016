#pragma once

#include <corvane/model/measurementdatafield.h>

#include <meter/ireading.h>

namespace Application {

// One CIE 1976 L*a*b* or L*u*v* quantity of a Lab or Luv measurement (CIE
// 1931 observer), or the colour or hue difference between the measurement
// and a reference sample evaluated against the same reference white. The
// programs' field classes derive from it and say how a value is shown.
class LSpaceField : public MeasurementDataField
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

    LSpaceField(LSpaceDataType type, int id, QString const &name, QString const &header,
                QString const &group, double scale, QString const &format, bool showInMenu,
                bool autoShow, bool visible);
    ~LSpaceField() override;

    bool supportsUserFormatting() const override;
    bool hasData(IMeasurementPtr measurement) const override;

    Meter::IReadingPtr referenceSample() const { return m_reference; }
    void setReferenceSample(Meter::IReadingPtr reading);

protected:
    // The quantity of the measurement times the field's factor; false when
    // the measurement has none of this field.
    bool quantityOf(IMeasurementPtr const &measurement, double &out) const;
    // The digits after the point of the quantity in decimal notation.
    int decimals() const;
    LSpaceDataType quantityType() const { return m_type; }

private:
    LSpaceDataType m_type;
    Meter::IReadingPtr m_reference;
};

} // namespace Application
