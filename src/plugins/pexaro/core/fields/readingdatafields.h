#pragma once

#include <corvane/kinds/cctfield.h>
#include <corvane/kinds/chromaticityfield.h>
#include <corvane/model/measurementdatafield.h>

#include <spectrane/spectra/colormatchingfunctiontype.h>

namespace Spectrane {
class Tristimulus;
}

namespace Pexaro {

// A chromaticity coordinate of the measurement's last reading. Types 0 to 8
// use the CIE 1931 observer, or the workspace's colour-matching function
// when one is set; types 9 to 11 the CIE 1964 observer, which alone must
// give a full value. A value that is not finite is shown as it is.
class CIEDataField : public Application::ChromaticityField
{
    Q_OBJECT

public:
    CIEDataField(CIEFieldType type, int id, QString const &name, QString const &title,
                 QString const &group, double scale, QString const &format, bool showInMenu,
                 bool autoShow, bool visible);
};

// The correlated colour temperature (K), its reciprocal (MK-1) and the
// distance from the Planckian locus of the measurement's last reading,
// under the workspace's colour-matching function when one is set. A value
// that is not finite is shown as it is.
class CCTDataField : public Application::CCTField
{
    Q_OBJECT

public:
    CCTDataField(CCTFieldType type, int id, QString const &name, QString const &title,
                 QString const &group, double scale, QString const &format, bool showInMenu,
                 bool autoShow, bool visible);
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
