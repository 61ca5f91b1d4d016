#pragma once

#include <QList>
#include <QSharedPointer>

#include <memory>

namespace Meter {
class IMeter;
class IReading;
} // namespace Meter

namespace Application {

class CaptureActivity;

namespace Internal {
class ReceiverGate;
}

// The receiver of a capture activity's readings. Readings arrive one at a
// time on the activity's own thread; the end of the capture is reported on
// the thread that finished it (a pool thread, or the thread that stopped
// it), so a receiver that touches widgets hands the work to its own thread.
// Readings still on their way when the receiver goes reach nothing: a
// receiver with members of its own calls stopReceiving() first in its
// destructor (the base's destructor comes too late for them).
class CaptureReceiver
{
public:
    CaptureReceiver();
    CaptureReceiver(CaptureReceiver const &) = delete;
    CaptureReceiver &operator=(CaptureReceiver const &) = delete;
    virtual ~CaptureReceiver();

    virtual QSharedPointer<Meter::IMeter> meter() const = 0;
    // Called once, when the capture activity has finished. (The name is the
    // system's own.)
    virtual void onCaptureCompeted();
    virtual void addReading(QSharedPointer<Meter::IReading> reading, short captureHint);
    virtual void addReadings(QList<QSharedPointer<Meter::IReading>> readings, short captureHint);

protected:
    // After it returns no capture calls this receiver again; a call in
    // progress on another thread has ended.
    void stopReceiving();

private:
    friend class CaptureActivity;
    std::shared_ptr<Internal::ReceiverGate> m_gate;
};

} // namespace Application
