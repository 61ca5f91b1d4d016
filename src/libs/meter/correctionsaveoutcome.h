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
    // A save that found nothing to change: it succeeded, and the
    // instrument holds what it held.
    static CorrectionSaveOutcome unchanged();
    static CorrectionSaveOutcome failed(QString const &cause = QString(),
                                        QStringList const &changedBeforeFailure = QStringList());
    // A save refused before anything was written: the instrument's `image`
    // (its name in messages) holds other values than those the set was
    // read from.
    static CorrectionSaveOutcome changedSinceRead(QString const &cause, QString const &image);

    bool succeeded() const { return m_succeeded; }
    // The save succeeded without changing anything.
    bool changedNothing() const { return m_unchanged; }
    explicit operator bool() const { return m_succeeded; }
    // Empty after a save that succeeded.
    QString failure() const { return m_failure; }
    QStringList changedBeforeFailure() const { return m_changedBeforeFailure; }
    // The image that changed since the set was read; empty unless the save
    // was refused for it.
    QString changedImage() const { return m_changedImage; }

private:
    CorrectionSaveOutcome() = default;

    bool m_succeeded = false;
    bool m_unchanged = false;
    QString m_failure;
    QStringList m_changedBeforeFailure;
    QString m_changedImage;
};

} // namespace Meter
