#include "labmeasurement.h"

#include "measurementkind.h"

#include <colorimeter/ireadings.h>
#include <spectrane/spectrum.h>
#include <spectrane/tristimulus.h>

namespace Pexaro {

namespace {
Application::MeasurementTypeId const labMeasurementKindId
    = static_cast<Application::MeasurementTypeId>(6);

// The refusal of the tristimulus rule: a full tristimulus value under the
// CIE 1931 observer (not a luminance-only value).
bool labMeasurementIsFullTristimulus(Meter::IReadingPtr const &reading)
{
    Colorimeter::ITristimulusReading *tristimulus = Internal::tristimulusReading(reading);
    if (!tristimulus)
        return false;
    Spectrane::Tristimulus const value = tristimulus->tristimulus(Spectrane::CIE1931_2Degree);
    return !value.isEmpty() && value.isTristimulus();
}
} // namespace

LabMeasurement::LabMeasurement()
    : Application::Measurement(labMeasurementKindId)
{
    setCount(3);
}

LabMeasurement::LabMeasurement(Meter::IReadingPtr source, Meter::IReadingPtr reference,
                               Meter::IReadingPtr sample)
    : LabMeasurement()
{
    setSource(source);
    setReference(reference);
    setSample(sample);
    update();
}

LabMeasurement::LabMeasurement(Meter::IReadingPtr reference, Meter::IReadingPtr sample)
    : LabMeasurement()
{
    setReference(reference);
    setSample(sample);
    update();
}

LabMeasurement::~LabMeasurement() = default;

void LabMeasurement::setSource(Meter::IReadingPtr reading)
{
    setReading(0, reading);
}

void LabMeasurement::setReference(Meter::IReadingPtr reading)
{
    setReading(1, reading);
}

void LabMeasurement::setSample(Meter::IReadingPtr reading)
{
    setReading(2, reading);
}

Meter::IReadingPtr LabMeasurement::source() const
{
    return reading(0);
}

Meter::IReadingPtr LabMeasurement::reference() const
{
    return reading(1);
}

Meter::IReadingPtr LabMeasurement::sample() const
{
    return reading(2);
}

bool LabMeasurement::isValid() const
{
    if (!Application::Measurement::isValid())
        return false;
    Meter::IReadingPtr const s = source();
    return Internal::tristimulusReading(reference()) && Internal::tristimulusReading(sample())
        && (!s || Internal::tristimulusReading(s));
}

void LabMeasurement::update()
{
    if (!Application::Measurement::isValid())
        return;
    Meter::IReadingPtr const s = source();
    Meter::IReadingPtr const r = reference();
    Meter::IReadingPtr const p = sample();
    switch (Application::lspaceCase(s, r, p)) {
    case Application::LSpaceCase::Spectral:
        m_cache.insert(Spectrane::CIE1931_2Degree,
                       Application::labOfReadings(s, r, p, Spectrane::CIE1931_2Degree));
        m_cache.insert(Spectrane::CIE1964_10Degree,
                       Application::labOfReadings(s, r, p, Spectrane::CIE1964_10Degree));
        break;
    case Application::LSpaceCase::Tristimulus:
        m_cache.insert(Spectrane::CIE1931_2Degree,
                       Application::labOfReadings(s, r, p, Spectrane::CIE1931_2Degree));
        break;
    case Application::LSpaceCase::None:
        break;
    }
}

Spectrane::Lab LabMeasurement::Lab(Spectrane::ColorMatchingFunctionType type) const
{
    return m_cache.value(type, Spectrane::Lab());
}

Spectrane::Lab LabMeasurement::Lab(QSharedPointer<Spectrane::ColorMatchingFunction>) const
{
    return Spectrane::Lab();
}

template<typename Observer>
Spectrane::Lab LabMeasurement::compute(Meter::IReadingPtr other, Observer observer) const
{
    if (!Application::Measurement::isValid())
        return Spectrane::Lab();
    return Application::labOfReadings(source(), reference(), other, observer);
}

Spectrane::Lab LabMeasurement::Lab(Meter::IReadingPtr reading,
                                   Spectrane::ColorMatchingFunctionType type) const
{
    return compute(reading, type);
}

Spectrane::Lab LabMeasurement::Lab(Meter::IReadingPtr reading,
                                   QSharedPointer<Spectrane::ColorMatchingFunction> function) const
{
    return compute(reading, function);
}

void LabMeasurement::deserialize(QMap<QString, QVariant> const &data,
                                 Core::ISerializationContext *context)
{
    Application::Measurement::deserialize(data, context);
    update();
}

LabMeasurementType::LabMeasurementType(QObject *parent)
    : Application::MeasurementType(parent)
{
    m_id = labMeasurementKindId;
    m_count = 3;
    m_action = Internal::createTypeAction(this, QStringLiteral(":/pexaro/images/lab_64x64.png"),
                                          tr("L*a*b*"), QStringLiteral("Ctrl+M, 6"),
                                          tr("L*a*b* measurement"));
    m_readings.resize(m_count);
    // The source slot is hidden until illuminated: the first reading goes to
    // the reference.
    m_currentIndex = 1;
}

LabMeasurementType::~LabMeasurementType() = default;

bool LabMeasurementType::containsMeasurement() const
{
    if (!hasReading(1) || !hasReading(2))
        return false;
    return !isIlluminated() || hasReading(0);
}

Application::IMeasurementPtr LabMeasurementType::createMeasurement()
{
    if (!hasReading(1) || !hasReading(2))
        return Application::IMeasurementPtr();
    if (isIlluminated()) {
        if (!hasReading(0))
            return Application::IMeasurementPtr();
        return Application::IMeasurementPtr(new LabMeasurement(source(), reference(), sample()));
    }
    return Application::IMeasurementPtr(new LabMeasurement(reference(), sample()));
}

bool LabMeasurementType::supportsIllumination() const
{
    return true;
}

void LabMeasurementType::setIlluminated(bool illuminated)
{
    if (illuminated == isIlluminated())
        return;
    MeasurementType::setIlluminated(illuminated);
    if (!isVisible(currentIndex()))
        setNextIndex();
    emit changed();
}

bool LabMeasurementType::isVisible(int slot) const
{
    return slot != 0 || isIlluminated();
}

void LabMeasurementType::setCurrentIndex(int index)
{
    if (!isVisible(index))
        return;
    MeasurementType::setCurrentIndex(index);
}

QString LabMeasurementType::measurementName(int slot) const
{
    switch (slot) {
    case 0:
        return QStringLiteral("Source (Spectral)");
    case 1:
        return QStringLiteral("Reference (White Point)");
    case 2:
        return QStringLiteral("Sample");
    default:
        return QString();
    }
}

bool LabMeasurementType::isValidReading(Meter::IReadingPtr reading, QString &message)
{
    if (!reading)
        return false;
    if (isIlluminated()) {
        Colorimeter::ISpectralReading *spectral = Internal::spectralReading(reading);
        if (spectral && spectral->spectrum() && spectral->spectrum()->isValid())
            return true;
        message = QStringLiteral("A spectral measurement is required.");
        return false;
    }
    if (labMeasurementIsFullTristimulus(reading))
        return true;
    message = QStringLiteral("A tristimulus measurement is required.");
    return false;
}

Meter::IReadingPtr LabMeasurementType::source() const
{
    return MeasurementType::reading(0);
}

Meter::IReadingPtr LabMeasurementType::reference() const
{
    return MeasurementType::reading(1);
}

Meter::IReadingPtr LabMeasurementType::sample() const
{
    return MeasurementType::reading(2);
}

void LabMeasurementType::setSource(Meter::IReadingPtr reading)
{
    setReading(0, reading);
}

void LabMeasurementType::setReference(Meter::IReadingPtr reading)
{
    setReading(1, reading);
}

void LabMeasurementType::setSample(Meter::IReadingPtr reading)
{
    setReading(2, reading);
}

} // namespace Pexaro
