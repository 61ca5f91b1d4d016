#pragma once

#include <corvane/kinds/dominantwavelengthfield.h>
#include <corvane/kinds/lspacefield.h>
#include <corvane/kinds/rgbfield.h>

namespace Pexaro {

// Dominant (or complementary) wavelength and excitation purity of the
// measurement's last reading against the white point of the workspace's
// dominant-wavelength reference; a reading of all-zero values gives nothing.
class DominantWavelengthDataField : public Application::DominantWavelengthField
{
    Q_OBJECT

public:
    DominantWavelengthDataField(DominantWavelengthType type, int id, QString const &name,
                                QString const &title, QString const &group, double scale,
                                QString const &format, bool showInMenu, bool autoShow,
                                bool visible);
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
// profile's white; a reading of all-zero values gives nothing.
class RGBDataField : public Application::RGBField
{
    Q_OBJECT

public:
    RGBDataField(RGBDataType type, int id, QString const &name, QString const &title,
                 QString const &group, double scale, QString const &format, bool showInMenu,
                 bool autoShow, bool visible);
};

} // namespace Pexaro
