#pragma once

#include <corvane/kinds/lspacefield.h>
#include <corvane/model/measurementdatafield.h>

#include <meter/ireading.h>
#include <spectrane/colorimetry/tristimulus.h>
#include <spectrane/colourspaces/colorprofile.h>

namespace Pexaro {

// Dominant (or complementary) wavelength and excitation purity of the
// measurement's last reading against the white point of the workspace's
// dominant-wavelength reference. A complementary wavelength is given as a
// negative number, marked "[C]" in its text.
class DominantWavelengthDataField : public Application::MeasurementDataField
{
    Q_OBJECT

public:
    enum DominantWavelengthType : int { Wavelength = 0, Purity = 1 };

    DominantWavelengthDataField(DominantWavelengthType type, int id, QString const &name,
                                QString const &title, QString const &group, double scale,
                                QString const &format, bool showInMenu, bool autoShow,
                                bool visible);

    bool supportsUserFormatting() const override;
    bool hasData(Application::IMeasurementPtr measurement) const override;
    QVariant data(Application::IMeasurementPtr measurement, bool formatted) const override;
    using Application::MeasurementDataField::data;
    bool hasAdvancedSettings() const override;
    QWidget *advancedSettingsWidget() override;

    Spectrane::Tristimulus illuminant() const { return m_illuminant; }
    void setIlluminant(Spectrane::Tristimulus const &illuminant);
    void updateTooltip();

private:
    DominantWavelengthType m_type;
    Spectrane::Tristimulus m_illuminant;
};

// L*a*b* and L*u*v* values of Lab and Luv measurements, and their
// differences from the workspace's second sample. Text: fixed with the
// quantity's decimals in decimal notation, otherwise exponent notation with 3
// decimals.
class LSpaceDataField : public Application::LSpaceField
{
    Q_OBJECT

public:
    using LSpaceField::LSpaceField;

    QVariant data(Application::IMeasurementPtr measurement, bool formatted) const override;
    using Application::MeasurementDataField::data;
};

// RGB of the measurement's last reading under the workspace's colour
// profile: linear values, and 8-bit and 16-bit code values relative to the
// profile's white.
class RGBDataField : public Application::MeasurementDataField
{
    Q_OBJECT

public:
    enum RGBDataType : int {
        R = 0,
        G = 1,
        B = 2,
        R8 = 3,
        G8 = 4,
        B8 = 5,
        RGB8 = 6,
        R16 = 7,
        G16 = 8,
        B16 = 9,
        RGB16 = 10
    };

    RGBDataField(RGBDataType type, int id, QString const &name, QString const &title,
                 QString const &group, double scale, QString const &format, bool showInMenu,
                 bool autoShow, bool visible);

    bool supportsUserFormatting() const override;
    bool hasData(Application::IMeasurementPtr measurement) const override;
    QVariant data(Application::IMeasurementPtr measurement, bool formatted) const override;
    using Application::MeasurementDataField::data;

    Spectrane::ColorProfile colorProfile() const { return m_profile; }
    void setColorProfile(Spectrane::ColorProfile const &profile);
    void updateTooltip();

private:
    RGBDataType m_type;
    Spectrane::ColorProfile m_profile;
};

} // namespace Pexaro
