/*
 * Gives a lamp empty identity and no spectral data, as a base for concrete lamps. The radiometric
 * type is ignored throughout: support is denied for each one, spectrum() returns a default
 * spectrum, and setSpectrum() stores nothing.
 */
#include "genericlamp.h"

namespace Lamp {

GenericLamp::GenericLamp() = default;

GenericLamp::~GenericLamp() = default;

QByteArray GenericLamp::serialNumber() const
{
    return QByteArray();
}

QByteArray GenericLamp::model() const
{
    return QByteArray();
}

QString GenericLamp::provider() const
{
    return QString::fromLatin1(QByteArray());
}

void GenericLamp::setModel(QByteArray const &) { }

QList<QByteArray> GenericLamp::availableModels() const
{
    return {};
}

bool GenericLamp::supportsRadiometricType(Spectrane::RadiometricType) const
{
    return false;
}

Spectrane::Spectrum GenericLamp::spectrum(Spectrane::RadiometricType) const
{
    return Spectrane::Spectrum();
}

void GenericLamp::setSpectrum(Spectrane::Spectrum const &, Spectrane::RadiometricType) { }

} // namespace Lamp
