/*
 * Keeps one shared correction for a screen and reports each exchange through the hook
 * matchChanged().
 */
#include "containsmatchcorrection.h"

ContainsMatchCorrection::ContainsMatchCorrection() = default;

// Releases the held correction without calling a subclass's hook.
ContainsMatchCorrection::~ContainsMatchCorrection() = default;

Spectrane::MatchCorrectionPtr ContainsMatchCorrection::match() const
{
    return m_heldMatch;
}

void ContainsMatchCorrection::setMatch(Spectrane::MatchCorrectionPtr value)
{
    // Compares the pointers, not the contents: an equal copy counts as a new correction.
    if (value.data() == m_heldMatch.data())
        return;
    if (m_heldMatch)
        matchChanged(false);
    m_heldMatch = value;
    if (m_heldMatch)
        matchChanged(true);
}

void ContainsMatchCorrection::matchChanged(bool) { }
