#pragma once

#include <QString>
#include <QStringList>

namespace Colorimeter {

// How finishing a calibration ended: whether every step reached the
// instrument and the report was written, why not, and which steps did change
// the instrument before the failure. A finish that failed before the first
// write leaves the instrument as it was.
class CalibrationFinish
{
public:
    bool succeeded = false;
    // The failure in words (what failed and why); empty on success.
    QString cause;
    // Titles of the steps whose new data the instrument holds, in order.
    QStringList changedSteps;
    // The instrument was not connected, or the connection broke on the way:
    // what was captured can be finished again once it is reconnected.
    bool meterLost = false;
    // The report file written or amended; empty when none was.
    QString reportPath;
    // The image of the instrument (by its name in messages) that holds
    // other bytes than those the values were worked out or read from: the
    // cause says so, and nothing was written.
    QString changedImage;
};

} // namespace Colorimeter
