#pragma once

#include <spectrane/corrections/matchcorrection.h>

// A mix-in for screens that work on one shared match correction, in the
// manner of ContainsMeter: it holds the correction and calls matchChanged()
// with false before the old one goes (still held during the call) and with
// true once a new non-null one is held. Setting the correction already held
// calls nothing.
class ContainsMatchCorrection
{
public:
    ContainsMatchCorrection();
    virtual ~ContainsMatchCorrection();

    virtual Spectrane::MatchCorrectionPtr match() const;
    virtual void setMatch(Spectrane::MatchCorrectionPtr value);
    virtual void matchChanged(bool hasMatch);

private:
    Spectrane::MatchCorrectionPtr m_heldMatch;
};
