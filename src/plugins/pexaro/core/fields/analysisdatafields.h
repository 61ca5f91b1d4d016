#pragma once

#include <corvane/kinds/gammafield.h>
#include <corvane/model/measurementdatafield.h>

#include <QSharedPointer>

namespace Spectrane {
class Spectrum;
}

namespace Pexaro {

// The colour rendering indices of a spectral measurement against the
// workspace's CRI reference: kinds 0 to 13 the special indices R1 to R14,
// kind 14 the general index Ra.
class CRIField : public Application::MeasurementDataField
{
    Q_OBJECT

public:
    enum CRIDataType : int { R1 = 0, R14 = 13, Ra = 14 };

    CRIField(int type, int id, QString const &name, QString const &title, QString const &group,
             double scale, QString const &format, bool showInMenu, bool autoShow, bool visible);

    bool supportsUserFormatting() const override;
    bool hasData(Application::IMeasurementPtr measurement) const override;
    QVariant data(Application::IMeasurementPtr measurement, bool formatted) const override;
    using Application::MeasurementDataField::data;

    QSharedPointer<Spectrane::Spectrum> reference() const { return m_reference; }
    void setReference(QSharedPointer<Spectrane::Spectrum> reference);
    // The spectrum of the measurement's last reading, or null.
    QSharedPointer<Spectrane::Spectrum>
    spectrum(QSharedPointer<Application::Measurement> measurement) const;
    using Application::MeasurementDataField::spectrum;

private:
    int m_type;
    QSharedPointer<Spectrane::Spectrum> m_reference;
};

// Contrast ratio, raster modulation and depth of modulation of a contrast
// measurement.
class ContrastField : public Application::MeasurementDataField
{
    Q_OBJECT

public:
    enum ContrastFieldType : int { ContrastRatio = 0, RasterModulation = 1, DepthOfModulation = 2 };

    ContrastField(ContrastFieldType type, int id, QString const &name, QString const &title,
                  QString const &group, double scale, QString const &format, bool showInMenu,
                  bool autoShow, bool visible);

    bool supportsUserFormatting() const override;
    bool hasData(Application::IMeasurementPtr measurement) const override;
    QVariant data(Application::IMeasurementPtr measurement, bool formatted) const override;
    using Application::MeasurementDataField::data;

private:
    ContrastFieldType m_type;
};

// The workspace's gamma fields: the shared field as it stands, under the
// class name its field lists store.
class GammaDataField : public Application::GammaField
{
    Q_OBJECT

public:
    using GammaField::GammaField;
};

} // namespace Pexaro
