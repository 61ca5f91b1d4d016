#pragma once

#include <spectrane/corrections/spectralmatchcorrection.h>

#include <QtPlugin>

// A mix-in for screens that work on one shared spectral-match correction, in
// the manner of ContainsMeter: it holds the correction and calls
// matchChanged() with false before the old one goes (still held during the
// call) and with true once a new non-null one is held. Setting the
// correction already held calls nothing.
class ContainsSpectralMatchCorrection
{
public:
    ContainsSpectralMatchCorrection();
    virtual ~ContainsSpectralMatchCorrection();

    virtual Spectrane::SpectralMatchCorrectionPtr spectralMatchCorrection() const;
    virtual void
    setSpectralMatchCorrection(Spectrane::SpectralMatchCorrectionPtr const &correction);
    virtual void matchChanged(bool hasCorrection);

private:
    Spectrane::SpectralMatchCorrectionPtr m_heldSpectralMatch;
};

Q_DECLARE_INTERFACE(ContainsSpectralMatchCorrection, "ContainsSpectralMatchCorrection")
