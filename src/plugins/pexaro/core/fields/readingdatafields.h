#pragma once

#include <corvane/model/measurementdatafield.h>

#include <spectrane/spectra/colormatchingfunctiontype.h>

namespace Spectrane {
class Tristimulus;
}

namespace Pexaro {

// A chromaticity coordinate of the measurement's last reading. Types 0 to 8
// use the CIE 1931 observer, or the workspace's colour-matching function
// when one is set; types 9 to 11 the CIE 1964 observer.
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

    CIEDataField(CIEFieldType type, int id, QString const &name, QString const &title,
                 QString const &group, double scale, QString const &format, bool showInMenu,
                 bool autoShow, bool visible);

    Application::MeasurementDataFieldType type() const override;
    bool supportsUserFormatting() const override;
    bool hasData(Application::IMeasurementPtr measurement) const override;
    QVariant data(Application::IMeasurementPtr measurement, bool formatted) const override;
    QVariant data(Application::IMeasurementPtr measurement, Spectrane::SpectralRange const &range,
                  bool formatted) const override;
    using Application::MeasurementDataField::data;
    bool supportsColorMatchingFunction() const override;

    // The scaled coordinate, as a number or as text (4 decimals, 8 under
    // "Extended Precision").
    QVariant formatData(double value, bool formatted) const;

    CIEFieldType fieldType() const { return m_type; }

private:
    QVariant value(Spectrane::Tristimulus const &tristimulus, bool formatted) const;

    CIEFieldType m_type;
};

// The correlated colour temperature (K), its reciprocal (MK-1) and the
// distance from the Planckian locus of the measurement's last reading.
class CCTDataField : public Application::MeasurementDataField
{
    Q_OBJECT

public:
    enum CCTFieldType : int { CCT = 0, MK = 1, UVDeviation = 2 };

    CCTDataField(CCTFieldType type, int id, QString const &name, QString const &title,
                 QString const &group, double scale, QString const &format, bool showInMenu,
                 bool autoShow, bool visible);

    Application::MeasurementDataFieldType type() const override;
    bool supportsUserFormatting() const override;
    bool hasData(Application::IMeasurementPtr measurement) const override;
    QVariant data(Application::IMeasurementPtr measurement, bool formatted) const override;
    QVariant data(Application::IMeasurementPtr measurement, Spectrane::SpectralRange const &range,
                  bool formatted) const override;
    using Application::MeasurementDataField::data;
    bool supportsColorMatchingFunction() const override;

private:
    QVariant value(Spectrane::Tristimulus const &tristimulus, bool formatted) const;

    CCTFieldType m_type;
};

// X, Y or Z of the measurement's last reading, under the CIE 1931 observer
// (or the workspace's colour-matching function) or the CIE 1964 one.
class TristimulusDataField : public Application::MeasurementDataField
{
    Q_OBJECT

public:
    enum TristimulusFieldType : int { X = 0, Y = 1, Z = 2, X10 = 3, Y10 = 4, Z10 = 5 };

    TristimulusDataField(TristimulusFieldType type, int id, QString const &name,
                         QString const &title, QString const &group, double scale,
                         QString const &format, bool showInMenu, bool autoShow, bool visible);

    bool supportsUserFormatting() const override;
    bool hasData(Application::IMeasurementPtr measurement) const override;
    QVariant data(Application::IMeasurementPtr measurement, bool formatted) const override;
    QVariant data(Application::IMeasurementPtr measurement, Spectrane::SpectralRange const &range,
                  bool formatted) const override;
    using Application::MeasurementDataField::data;
    bool supportsColorMatchingFunction() const override;

private:
    QVariant value(Spectrane::Tristimulus const &tristimulus, bool formatted) const;

    TristimulusFieldType m_type;
};

} // namespace Pexaro
