#pragma once

#include <corvane/model/measurementdatafield.h>

#include <QSharedPointer>

namespace Spectrane {
class Spectrum;
}

namespace Measurements {

// A colour rendering index of the measurement's spectral reading against
// the reference spectrum (or, with none, the reference illuminant the
// computation picks for a reference colour temperature of 5000 K): kinds 0
// to 13 the special indices R1 to R14, kind 14 the general index Ra. The
// text is the rounded whole number whatever the style.
class CRIField : public Application::MeasurementDataField
{
    Q_OBJECT

public:
    enum CRIDataType : int { R1 = 0, R14 = 13, Ra = 14 };

    CRIField(CRIDataType type, int id, QString const &name, QString const &header,
             QString const &group, double scale, QString const &format, bool showInMenu,
             bool autoShow, bool visible);
    ~CRIField() override;

    bool supportsUserFormatting() const override;
    bool hasData(Application::IMeasurementPtr measurement) const override;
    QVariant data(Application::IMeasurementPtr measurement, bool formatted) const override;
    using Application::MeasurementDataField::data;

    QSharedPointer<Spectrane::Spectrum> reference() const;
    void setReference(QSharedPointer<Spectrane::Spectrum> reference);

private:
    CRIDataType m_type;
    QSharedPointer<Spectrane::Spectrum> m_reference;
};

} // namespace Measurements
