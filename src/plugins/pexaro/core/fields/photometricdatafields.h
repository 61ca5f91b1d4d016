#pragma once

#include <corvane/kinds/ratiofield.h>
#include <corvane/model/measurementdatafield.h>

namespace Pexaro {

// Photometric ratio of a two-reading measurement (CIE 1931 observer): 0
// transmittance, 1 reflectance (without a reference reading), 2
// absorptance, 3 optical density; a value that is not finite is given as it
// is.
class PhotometryDataField
    : public Application::RatioFieldOf<Application::RatioField::Photometric, false>
{
    Q_OBJECT

public:
    using PhotometryFieldType = RatioType;
    using RatioFieldOf::RatioFieldOf;
};

// The radiometric counterparts, from the integrated spectral energies.
class RadiometryDataField
    : public Application::RatioFieldOf<Application::RatioField::Radiometric, false>
{
    Q_OBJECT

public:
    using RadiometryFieldType = RatioType;
    using RatioFieldOf::RatioFieldOf;
};

// Y of a colorimeter reading taken in the matching accessory mode: 0
// luminance, 1 illuminance, 2 luminous intensity, 3 luminous flux. Unit
// variants differ in their scale (the foot-lambert factor for foot-lamberts).
class PhotometricQuantityDataField : public Application::MeasurementDataField
{
    Q_OBJECT

public:
    PhotometricQuantityDataField(int photometricType, int id, QString const &name,
                                 QString const &title, QString const &group, double scale,
                                 QString const &format, bool showInMenu, bool autoShow,
                                 bool visible);

    bool supportsUserFormatting() const override;
    bool hasData(Application::IMeasurementPtr measurement) const override;
    QVariant data(Application::IMeasurementPtr measurement, bool formatted) const override;
    // The same as the two-argument form; the range is not used.
    QVariant data(Application::IMeasurementPtr measurement, Spectrane::SpectralRange const &range,
                  bool formatted) const override;
    using Application::MeasurementDataField::data;
    bool supportsColorMatchingFunction() const override;

private:
    int m_type;
};

// A radiometric quantity integrated over the spectrum of a colorimeter
// reading taken in the matching accessory mode (0 radiance, 1 irradiance,
// 2 radiant intensity, 3 radiant flux), in energy or in photon units.
class RadiometricQuantityDataField : public Application::MeasurementDataField
{
    Q_OBJECT

public:
    bool supportsUserFormatting() const override;
    bool hasData(Application::IMeasurementPtr measurement) const override;
    QVariant data(Application::IMeasurementPtr measurement, bool formatted) const override;
    using Application::MeasurementDataField::data;

protected:
    RadiometricQuantityDataField(bool photons, int radiometricType, int id, QString const &name,
                                 QString const &title, QString const &group, double scale,
                                 QString const &format, bool showInMenu, bool autoShow,
                                 bool visible);

private:
    bool quantity(Application::IMeasurementPtr const &measurement, double &value) const;

    bool m_photons;
    int m_type;
};

class IntegratedRadiometricQuantityDataField : public RadiometricQuantityDataField
{
    Q_OBJECT

public:
    IntegratedRadiometricQuantityDataField(int radiometricType, int id, QString const &name,
                                           QString const &title, QString const &group, double scale,
                                           QString const &format, bool showInMenu, bool autoShow,
                                           bool visible);
};

class PhotonRadiometricQuantityDataField : public RadiometricQuantityDataField
{
    Q_OBJECT

public:
    PhotonRadiometricQuantityDataField(int radiometricType, int id, QString const &name,
                                       QString const &title, QString const &group, double scale,
                                       QString const &format, bool showInMenu, bool autoShow,
                                       bool visible);
};

} // namespace Pexaro
