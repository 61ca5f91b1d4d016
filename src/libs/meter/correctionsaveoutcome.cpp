/*
 * Builds the possible results of a save through named functions, the only way to a fresh outcome
 * as the constructor is private; each starts from a failed, empty outcome and sets only what
 * differs.
 */
#include "correctionsaveoutcome.h"

namespace Meter {

CorrectionSaveOutcome CorrectionSaveOutcome::saved()
{
    CorrectionSaveOutcome outcome;
    outcome.m_succeeded = true;
    return outcome;
}

CorrectionSaveOutcome CorrectionSaveOutcome::unchanged()
{
    CorrectionSaveOutcome outcome;
    outcome.m_succeeded = true;
    outcome.m_unchanged = true;
    return outcome;
}

CorrectionSaveOutcome CorrectionSaveOutcome::failed(QString const &cause,
                                                    QStringList const &changedBeforeFailure)
{
    CorrectionSaveOutcome outcome;
    outcome.m_failure = cause;
    outcome.m_changedBeforeFailure = changedBeforeFailure;
    return outcome;
}

CorrectionSaveOutcome CorrectionSaveOutcome::changedSinceRead(QString const &cause,
                                                              QString const &image)
{
    // Built on failed() with no list of changed images, so it tests false and reports that nothing
    // was written.
    CorrectionSaveOutcome outcome = failed(cause);
    outcome.m_changedImage = image;
    return outcome;
}

} // namespace Meter
