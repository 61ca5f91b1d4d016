#pragma once

#include <corvane/model/measurementdatafield.h>

#include <spectrane/colorimetry/tristimulus.h>

namespace Measurements {

// The dominant wavelength (nm) or the excitation purity of the
// measurement's reading (CIE 1931 observer) against the white point the
// owner sets; nothing until a white point is set. A complementary
// wavelength (a chromaticity on the purple side of the white point) is
// given as a negative number, and marked "[C]" in its text. The scale is
// not used.
class DominantWavelengthDataField : public Application::MeasurementDataField
{
    Q_OBJECT

public:
    enum DominantWavelengthType : int { Wavelength = 0, Purity = 1 };

    DominantWavelengthDataField(DominantWavelengthType type, int id, QString const &name,
                                QString const &header, QString const &group, double scale,
                                QString const &format, bool showInMenu, bool autoShow,
                                bool visible);
    ~DominantWavelengthDataField() override;

    bool supportsUserFormatting() const override;
    bool hasData(Application::IMeasurementPtr measurement) const override;
    QVariant data(Application::IMeasurementPtr measurement, bool formatted) const override;
    using Application::MeasurementDataField::data;
    bool hasAdvancedSettings() const override;
    QWidget *advancedSettingsWidget() override;

    Spectrane::Tristimulus illuminant() const { return m_illuminant; }
    void setIlluminant(Spectrane::Tristimulus const &illuminant);
    // The wavelength field's tool tip names the white point.
    void updateTooltip();

private:
    Spectrane::Tristimulus m_illuminant;
    DominantWavelengthType m_type;
};

} // namespace Measurements
