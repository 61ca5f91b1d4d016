#pragma once

#include <QString>

namespace Calibrator {

// A part of the calibration program that may hold work a quit would lose
// (a calibration left open, a save or a write that waits for its meter,
// edits not saved): what it is, in a sentence for the box that refuses the
// quit; empty when a quit loses nothing there.
class PendingWork
{
public:
    virtual ~PendingWork() = default;
    virtual QString pendingWork() const = 0;
};

} // namespace Calibrator
