#pragma once

#include <QList>
#include <QSharedPointer>

namespace Meter {
class IMeter;
class IReading;
} // namespace Meter

namespace Application {

// The receiver of a capture activity's readings. Readings arrive one at a
// time on the activity's own thread; the end of the capture is reported on
// the thread that finished it (a pool thread, or the thread that stopped
// it), so a receiver that touches widgets hands the work to its own thread.
class CaptureReceiver
{
public:
    virtual ~CaptureReceiver();

    virtual QSharedPointer<Meter::IMeter> meter() const = 0;
    // Called once, when the capture activity has finished. (The name is the
    // system's own.)
    virtual void onCaptureCompeted();
    virtual void addReading(QSharedPointer<Meter::IReading> reading, short captureHint);
    virtual void addReadings(QList<QSharedPointer<Meter::IReading>> readings, short captureHint);
};

} // namespace Application
