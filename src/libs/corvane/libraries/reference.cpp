/*
 * Keeps a named reading and derives from it, on request, a copy scaled to a luminance. The setters
 * first compare with the current value, then drop the derived copy if it depends on what changed,
 * and last emit changed(). normalReading() builds the copy on its first call after such a change
 * and hands out the same object until the next one. The state travels in two ways: serialize() and
 * deserialize() work through a context that resolves the reading, while the variant and stream
 * operators put the reading pointer itself into a map.
 */
#include "reference.h"

#include <corvane/model/serializationcontext.h>

#include <colorimeter/ireadings.h>
#include <colorimeter/readings.h>
#include <spectrane/colorimetry/tristimulus.h>
#include <spectrane/spectra/spectrum.h>

#include <QDataStream>
#include <QDateTime>
#include <QVariant>

namespace Application {

namespace {

QString const referenceNameKey = QStringLiteral("Name");
QString const referenceFactorKey = QStringLiteral("Factor");
QString const referenceNormalizeKey = QStringLiteral("Normalize");
QString const readingKey = QStringLiteral("Reading");

// Both branches of normalReading() scale with this one value, so spectra and tristimulus readings
// are normalized on the same terms.
Spectrane::ColorMatchingFunctionType const referenceCie1931
    = static_cast<Spectrane::ColorMatchingFunctionType>(0);

} // namespace

Reference::Reference() = default;

Reference::Reference(QString const &name, Meter::IReadingPtr reading)
    : m_name(name)
    , m_reading(reading)
{ }

// The comparison is also false for NaN, so -5 and NaN both end as 1, while 100 stays 100.
Reference::Reference(QString const &name, double factor, Meter::IReadingPtr reading)
    : m_name(name)
    , m_normalizingFactor(factor > 0.0 ? factor : 1.0)
    , m_factorEnabled(true)
    , m_reading(reading)
{
    recompute();
}

Reference::~Reference() = default;

QString Reference::name() const
{
    return m_name;
}

void Reference::setName(QString const &name)
{
    if (m_name == name)
        return;
    // The derived copy holds no name, so a new name leaves it in place.
    m_name = name;
    emit changed();
}

Meter::IReadingPtr Reference::reading() const
{
    return m_reading;
}

void Reference::setReading(Meter::IReadingPtr reading)
{
    // Readings are compared by pointer: another object with equal values counts as a change, the
    // same object with altered contents does not.
    if (m_reading == reading)
        return;
    m_reading = reading;
    // Must come before the signal, as a directly connected slot may call normalReading() and would
    // otherwise get the copy of the previous reading.
    recompute();
    emit changed();
}

// Fills the mutable cache although it is const, so two threads must not call it on one object at
// the same time.
Meter::IReadingPtr Reference::normalReading() const
{
    if (!m_factorEnabled || !m_reading)
        return m_reading;
    if (m_normalReading)
        return m_normalReading;
    // The fallback for a reading that offers neither interface below: it is handed out unscaled.
    m_normalReading = m_reading;
    // Tested before tristimulus, so a reading that offers both interfaces keeps its spectrum. One
    // whose spectrum is null goes on to the tristimulus branch.
    if (auto *spectral = dynamic_cast<Colorimeter::ISpectralReading *>(m_reading.data())) {
        QSharedPointer<Spectrane::Spectrum> const spectrum = spectral->spectrum();
        if (spectrum) {
            // The time stamp is that of the scaling, not that of the stored reading, and stays the
            // same for as long as the copy is kept.
            m_normalReading = Meter::IReadingPtr(new Colorimeter::SpectralReading(
                spectrum->normalize(m_normalizingFactor, referenceCie1931),
                QDateTime::currentDateTime()));
            return m_normalReading;
        }
    }
    if (auto *tristimulus = dynamic_cast<Colorimeter::ITristimulusReading *>(m_reading.data())) {
        Spectrane::Tristimulus const values
            = tristimulus->tristimulus(referenceCie1931).normalize(m_normalizingFactor);
        m_normalReading = Meter::IReadingPtr(new Colorimeter::TristimulusReading(
            values, referenceCie1931, QDateTime::currentDateTime()));
    }
    return m_normalReading;
}

double Reference::normalizingFactor() const
{
    return m_normalizingFactor;
}

void Reference::setNormalizingFactor(double factor)
{
    // Written as a negated comparison so that NaN, for which every comparison is false, is refused
    // as well.
    if (!(factor > 0.0) || factor == m_normalizingFactor)
        return;
    m_normalizingFactor = factor;
    recompute();
    emit changed();
}

bool Reference::isFactorEnabled() const
{
    return m_factorEnabled;
}

void Reference::setFactorEnabled(bool enabled)
{
    if (m_factorEnabled == enabled)
        return;
    m_factorEnabled = enabled;
    recompute();
    emit changed();
}

void Reference::recompute()
{
    m_normalReading.reset();
}

void Reference::serialize(QMap<QString, QVariant> &data, Core::ISerializationContext *context) const
{
    data.insert(referenceNameKey, m_name);
    data.insert(referenceFactorKey, m_normalizingFactor);
    data.insert(referenceNormalizeKey, m_factorEnabled);
    // Without a context the name, factor and switch are still written, but no reading.
    if (context)
        data.insert(readingKey, context->serialize(dynamic_cast<QObject *>(m_reading.data())));
}

void Reference::deserialize(QMap<QString, QVariant> const &data,
                            Core::ISerializationContext *context)
{
    m_name = data.value(referenceNameKey).toString();
    bool ok = false;
    double const factor = data.value(referenceFactorKey).toDouble(&ok);
    m_normalizingFactor = ok ? factor : 0.0;
    m_factorEnabled = data.value(referenceNormalizeKey).toBool();
    m_reading.reset();
    if (auto *graph = dynamic_cast<SerializationContext *>(context)) {
        m_reading = graph->deserializeReading(data.value(readingKey));
    } else if (context) {
        // A plain context returns a raw object that becomes this function's to own: a reading goes
        // into the shared pointer, anything else is deleted.
        QObject *object = context->deserialize(data.value(readingKey));
        if (auto *reading = dynamic_cast<Meter::IReading *>(object))
            m_reading = Meter::IReadingPtr(reading);
        else
            delete object;
    }
    recompute();
}

QVariant &operator<<(QVariant &variant, Reference const &reference)
{
    QMap<QString, QVariant> map;
    map.insert(referenceNameKey, reference.name());
    map.insert(referenceFactorKey, reference.normalizingFactor());
    // Holds the shared pointer, not the measured values. Sending such a variant through a
    // QDataStream needs stream operators registered for Meter::IReadingPtr.
    map.insert(readingKey, QVariant::fromValue(reference.reading()));
    variant = map;
    return variant;
}

QVariant const &operator>>(QVariant const &variant, Reference &reference)
{
    QMap<QString, QVariant> const map = variant.toMap();
    reference.m_name = map.value(referenceNameKey).toString();
    bool ok = false;
    double const factor = map.value(referenceFactorKey).toDouble(&ok);
    reference.m_normalizingFactor = ok ? factor : 0.0;
    QVariant const reading = map.value(readingKey);
    // A variant that holds no reading pointer gives a null reading.
    reference.m_reading = reading.canConvert<Meter::IReadingPtr>()
        ? reading.value<Meter::IReadingPtr>()
        : Meter::IReadingPtr();
    return variant;
}

QDataStream &operator<<(QDataStream &stream, Reference const &reference)
{
    QVariant variant;
    variant << reference;
    return stream << variant;
}

QDataStream &operator>>(QDataStream &stream, Reference &reference)
{
    QVariant variant;
    stream >> variant;
    variant >> reference;
    return stream;
}

} // namespace Application
