/*
 * Declares a lamp base that answers the identity queries and adds three spectral methods. It stays
 * abstract, because the methods that ILamp leaves pure are not defined here.
 */
#pragma once

#include <lamp/ilamp.h>

#include <spectrane/spectra/spectrum.h>

namespace Lamp {

// A partial lamp with empty identity that concrete lamps build on.
class GenericLamp : public ILamp
{
    Q_OBJECT
    Q_INTERFACES(Lamp::ILamp)

public:
    GenericLamp();
    ~GenericLamp() override;

    QByteArray serialNumber() const override;
    QByteArray model() const override;
    QString provider() const override;
    void setModel(QByteArray const &model) override;
    QList<QByteArray> availableModels() const override;

    // This and the next two are not virtual, so a redefinition in a subclass is not reached
    // through a GenericLamp pointer.
    bool supportsRadiometricType(Spectrane::RadiometricType type) const;
    Spectrane::Spectrum spectrum(Spectrane::RadiometricType type) const;
    void setSpectrum(Spectrane::Spectrum const &spectrum, Spectrane::RadiometricType type);
};

} // namespace Lamp
