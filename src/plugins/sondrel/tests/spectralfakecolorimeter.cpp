/*
 * Plays back scripted spectral captures in the order they were queued and falls back to the plain
 * fake's measurement once the queue is empty. The last successful path decides which reading is
 * handed out. Match corrections are kept as one list and one current index, whatever accessory is
 * named, and both measurements and writes are noted in the inherited call log.
 */
#include "spectralfakecolorimeter.h"

#include <colorimeter/readings.h>

#include <QDateTime>
#include <QEventLoop>
#include <QTimer>

namespace SondrelTesting {

SpectralFakeColorimeter::SpectralFakeColorimeter(short kind)
    : FakeColorimeter(kind, "KV-610", "S0001")
{ }

SpectralFakeColorimeter::~SpectralFakeColorimeter() = default;

void SpectralFakeColorimeter::scriptSpectrum(Spectrane::Spectrum const &spectrum)
{
    SpectrumCapture capture;
    capture.spectrum = spectrum;
    spectra.append(capture);
}

// The text must not be empty: measure() recognises a failure by it, and would take an entry
// without one as a good capture of a default spectrum.
void SpectralFakeColorimeter::scriptSpectrumFailure(QString const &text,
                                                    Meter::MeterStatus::Type type)
{
    SpectrumCapture capture;
    capture.failure = text;
    capture.failureType = type;
    spectra.append(capture);
}

QString SpectralFakeColorimeter::provider() const
{
    return providerText;
}

// A failed capture leaves the previous reading in place, because the reading and its flag change
// only on success.
bool SpectralFakeColorimeter::measure()
{
    if (spectra.isEmpty()) {
        m_lastSpectral = false;
        return FakeColorimeter::measure();
    }
    calls.append(QStringLiteral("measure"));
    ++measuring;
    // Keeps the peak, so overlap stays visible afterwards: a second call entering during the first
    // one's wait makes it 2, though the counter returns to 0.
    mostMeasuring = qMax(mostMeasuring, measuring);
    if (measureDelayMs > 0) {
        // The nested loop keeps timers and events running, so a test can close the meter or call
        // again meanwhile.
        QEventLoop wait;
        QTimer::singleShot(measureDelayMs, &wait, &QEventLoop::quit);
        wait.exec();
    }
    --measuring;
    // Checked after the wait, so closing during it fails the measurement; the capture stays queued
    // for the next call.
    if (!openState)
        return setStatus(Meter::MeterStatus::Error, 1, QStringLiteral("The meter is closed."),
                         QDateTime::currentDateTime());
    SpectrumCapture const next = spectra.takeFirst();
    if (!next.failure.isEmpty()) {
        setStatus(next.failureType, 3, next.failure, QDateTime::currentDateTime());
        return false;
    }
    m_spectralReading = Meter::IReadingPtr(
        new Colorimeter::SpectralReading(next.spectrum, QDateTime::currentDateTime()));
    m_lastSpectral = true;
    clearStatus();
    return true;
}

Meter::IReadingPtr SpectralFakeColorimeter::reading() const
{
    return m_lastSpectral ? m_spectralReading : FakeColorimeter::reading();
}

bool SpectralFakeColorimeter::saveSetup()
{
    bool const saved = FakeColorimeter::saveSetup();
    // The index is copied only on a successful save, which lets a test tell a selected correction
    // from a saved one.
    if (saved)
        savedMatch = currentMatch;
    return saved;
}

short SpectralFakeColorimeter::currentMatchCorrection(short) const
{
    return currentMatch;
}

short SpectralFakeColorimeter::maximumMatchCorrectionCount() const
{
    return maximumMatches;
}

QList<Spectrane::SpectralMatchCorrectionPtr>
SpectralFakeColorimeter::spectralMatchCorrections(short) const
{
    return spectralMatches;
}

void SpectralFakeColorimeter::setSpectralMatchCorrections(
    short accessory, QList<Spectrane::SpectralMatchCorrectionPtr> const &list)
{
    calls.append(
        QStringLiteral("setSpectralMatchCorrections(%1,%2)").arg(accessory).arg(list.size()));
    QList<Spectrane::SpectralMatchCorrectionPtr> stored;
    // Clones keep later edits of the caller's entries out of the list; null entries stay null so
    // that positions hold.
    for (auto const &entry : list)
        stored.append(entry ? Spectrane::SpectralMatchCorrectionPtr(entry->clone())
                            : Spectrane::SpectralMatchCorrectionPtr());
    if (refuseMatches.isEmpty()) {
        spectralMatches = stored;
        return;
    }
    // With one entry kept, writing C, D over A, B leaves C, B.
    for (int i = 0; i < keptMatches && i < stored.size(); ++i) {
        if (i < spectralMatches.size())
            spectralMatches[i] = stored.at(i);
        else
            spectralMatches.append(stored.at(i));
    }
    setStatus(Meter::MeterStatus::Error, 5, refuseMatches, QDateTime::currentDateTime());
}

void SpectralFakeColorimeter::setMatchCorrection(short accessory, short index) const
{
    auto *self = const_cast<SpectralFakeColorimeter *>(this);
    self->calls.append(QStringLiteral("setMatchCorrection(%1,%2)").arg(accessory).arg(index));
    self->currentMatch = index;
}

} // namespace SondrelTesting
