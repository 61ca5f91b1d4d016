/*
 * Gives a spectrum a name and a persistent form. The stream operators go through the variant
 * operators, which nest the spectrum's own variant in a map beside the name, so a change to the
 * map layout reaches both forms.
 */
#include "spectralmatchcorrection.h"

#include <QDataStream>
#include <QVariant>

namespace Spectrane {

SpectralMatchCorrection::SpectralMatchCorrection() = default;

SpectralMatchCorrection::SpectralMatchCorrection(QString const &name, double start, double end,
                                                 double delta, QVector<double> const &amplitudes)
    : Spectrum(start, end, delta, amplitudes)
    , m_name(name)
{ }

SpectralMatchCorrection::SpectralMatchCorrection(QString const &name, Spectrum const &spectrum)
    : Spectrum(spectrum)
    , m_name(name)
{ }

SpectralMatchCorrection::SpectralMatchCorrection(SpectralMatchCorrection const &other) = default;

SpectralMatchCorrection &SpectralMatchCorrection::operator=(SpectralMatchCorrection const &other)
    = default;

SpectralMatchCorrection::~SpectralMatchCorrection() = default;

SpectralMatchCorrection *SpectralMatchCorrection::clone() const
{
    return new SpectralMatchCorrection(*this);
}

void SpectralMatchCorrection::setSpectrum(Spectrum const &spectrum)
{
    // Assigns the base part alone, which replaces range, step and amplitudes but leaves the name.
    Spectrum::operator=(spectrum);
}

Spectrum SpectralMatchCorrection::spectrum() const
{
    // Slices the object: the caller gets an independent copy without the name.
    return *this;
}

QVariant &operator<<(QVariant &variant, SpectralMatchCorrection const &correction)
{
    QVariant spectrum;
    // Without the cast, overload resolution would pick this same operator and recurse without end.
    spectrum << static_cast<Spectrum const &>(correction);
    QVariantMap map;
    map.insert(QStringLiteral("Name"), correction.name());
    map.insert(QStringLiteral("Spectrum"), spectrum);
    variant = map;
    return variant;
}

QVariant const &operator>>(QVariant const &variant, SpectralMatchCorrection &correction)
{
    QVariantMap const map = variant.toMap();
    Spectrum spectrum;
    // A missing entry is read as an empty map, and the outcome still replaces the old spectrum
    // below.
    map.value(QStringLiteral("Spectrum"), QVariantMap()) >> spectrum;
    correction.setName(map.value(QStringLiteral("Name")).toString());
    correction.setSpectrum(spectrum);
    return variant;
}

QDataStream &operator<<(QDataStream &stream, SpectralMatchCorrection const &correction)
{
    QVariant variant;
    variant << correction;
    return stream << variant;
}

QDataStream &operator>>(QDataStream &stream, SpectralMatchCorrection &correction)
{
    // The variant's encoding depends on the stream version, so reader and writer must use the same
    // one.
    QVariant variant;
    stream >> variant;
    variant >> correction;
    return stream;
}

} // namespace Spectrane
