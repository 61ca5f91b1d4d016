#include "containsspectralmatchcorrection.h"

ContainsSpectralMatchCorrection::ContainsSpectralMatchCorrection() = default;

// Releases the held correction without calling a subclass's hook.
ContainsSpectralMatchCorrection::~ContainsSpectralMatchCorrection() = default;

Spectrane::SpectralMatchCorrectionPtr
ContainsSpectralMatchCorrection::spectralMatchCorrection() const
{
    return m_heldSpectralMatch;
}

void ContainsSpectralMatchCorrection::setSpectralMatchCorrection(
    Spectrane::SpectralMatchCorrectionPtr const &correction)
{
    // A copy first: the argument may refer to a pointer that the hook below
    // lets go.
    Spectrane::SpectralMatchCorrectionPtr next = correction;
    if (next.data() == m_heldSpectralMatch.data())
        return;
    if (m_heldSpectralMatch)
        matchChanged(false);
    m_heldSpectralMatch = next;
    if (m_heldSpectralMatch)
        matchChanged(true);
}

void ContainsSpectralMatchCorrection::matchChanged(bool) { }
