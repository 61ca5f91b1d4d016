#pragma once

// The test colorimeter as a spectroradiometer for the spectral correction
// pages: scripted spectra, a provider text, and the spectral-match
// corrections of its accessory with their current index and limit; writes
// of the list can be refused (the meter keeps what it had, as the maker's
// meter keeps a refused slot) or kept only in part.

#include "fakecolorimeter.h"

#include <spectrane/corrections/spectralmatchcorrection.h>
#include <spectrane/spectra/spectrum.h>

namespace SondrelTesting {

class SpectralFakeColorimeter : public FakeColorimeter
{
    Q_OBJECT

public:
    // One scripted spectral measurement, or a failure whose status (of
    // `failureType`) carries `failure` as its text.
    struct SpectrumCapture
    {
        Spectrane::Spectrum spectrum;
        QString failure;
        Meter::MeterStatus::Type failureType = Meter::MeterStatus::Error;
    };

    explicit SpectralFakeColorimeter(short kind = 102);
    ~SpectralFakeColorimeter() override;

    QString providerText = QStringLiteral("Brenvale, Inc.");
    // Taken from the front by measure(); with none left the plain fake's
    // tristimulus captures are used.
    QList<SpectrumCapture> spectra;
    // Entries may be null.
    QList<Spectrane::SpectralMatchCorrectionPtr> spectralMatches;
    short currentMatch = -1;
    short maximumMatches = 3;
    // With a text set, setSpectralMatchCorrections() keeps only the first
    // `keptMatches` entries of the list (the rest of what it had stays) and
    // fails with an error status of that text.
    QString refuseMatches;
    int keptMatches = 0;
    short savedMatch = -1;

    void scriptSpectrum(Spectrane::Spectrum const &spectrum);
    void scriptSpectrumFailure(QString const &text,
                               Meter::MeterStatus::Type type = Meter::MeterStatus::Error);

    QString provider() const override;
    bool measure() override;
    Meter::IReadingPtr reading() const override;
    bool saveSetup() override;

    short currentMatchCorrection(short accessory) const override;
    short maximumMatchCorrectionCount() const override;
    QList<Spectrane::SpectralMatchCorrectionPtr>
    spectralMatchCorrections(short accessory) const override;
    void
    setSpectralMatchCorrections(short accessory,
                                QList<Spectrane::SpectralMatchCorrectionPtr> const &list) override;
    using FakeColorimeter::setMatchCorrection;
    void setMatchCorrection(short accessory, short index) const override;

private:
    Meter::IReadingPtr m_spectralReading;
    bool m_lastSpectral = false;
};

} // namespace SondrelTesting
