#pragma once

#include <QString>
#include <QStringList>

namespace Meter {

// How the save of a set of correction factors ended. A failed save gives the
// cause in words (empty when the set has none to give, and the caller names
// what it knows, such as the folder) and the images the instrument took
// before the failure (none: the instrument was not changed).
class CorrectionSaveOutcome
{
public:
    static CorrectionSaveOutcome saved();
    static CorrectionSaveOutcome failed(QString const &cause = QString(),
                                        QStringList const &changedBeforeFailure = QStringList());

    bool succeeded() const { return m_succeeded; }
    explicit operator bool() const { return m_succeeded; }
    // Empty after a save that succeeded.
    QString failure() const { return m_failure; }
    QStringList changedBeforeFailure() const { return m_changedBeforeFailure; }

private:
    CorrectionSaveOutcome() = default;

    bool m_succeeded = false;
    QString m_failure;
    QStringList m_changedBeforeFailure;
};

} // namespace Meter
