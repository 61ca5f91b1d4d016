/*
 * Lets a spectrum travel with a name through copies, variants and data streams. The spectrum part
 * can be exchanged or taken out on its own, while the name is held beside it and is not affected.
 */
#pragma once

#include <spectrane/spectra/spectrum.h>

#include <QMetaType>
#include <QSharedPointer>
#include <QString>

class QDataStream;
class QVariant;

namespace Spectrane {

// A named correction spectrum.
class SpectralMatchCorrection : public Spectrum
{
public:
    SpectralMatchCorrection();
    SpectralMatchCorrection(QString const &name, double start, double end, double delta,
                            QVector<double> const &amplitudes);
    SpectralMatchCorrection(QString const &name, Spectrum const &spectrum);
    SpectralMatchCorrection(SpectralMatchCorrection const &other);
    SpectralMatchCorrection &operator=(SpectralMatchCorrection const &other);
    ~SpectralMatchCorrection() override;

    // The caller owns the returned heap object.
    virtual SpectralMatchCorrection *clone() const;

    QString name() const { return m_name; }
    void setName(QString const &name) { m_name = name; }
    void setSpectrum(Spectrum const &spectrum);
    Spectrum spectrum() const;

private:
    QString m_name;
};

// Persistent form: a map under "Name" and "Spectrum".
QVariant &operator<<(QVariant &variant, SpectralMatchCorrection const &correction);
QVariant const &operator>>(QVariant const &variant, SpectralMatchCorrection &correction);
QDataStream &operator<<(QDataStream &stream, SpectralMatchCorrection const &correction);
QDataStream &operator>>(QDataStream &stream, SpectralMatchCorrection &correction);

typedef QSharedPointer<SpectralMatchCorrection> SpectralMatchCorrectionPtr;

} // namespace Spectrane

// The declarations let a QVariant hold the type by value or by shared pointer. They must stand
// outside the namespace, with qualified names and after the full class definition.
Q_DECLARE_METATYPE(Spectrane::SpectralMatchCorrection)
Q_DECLARE_METATYPE(Spectrane::SpectralMatchCorrectionPtr)
