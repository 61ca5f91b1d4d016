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
class OwnerGate;

// The receiver of a capture activity's readings. Everything a capture hands
// it (each reading, in the order taken, and the end of the capture, however
// it ended) reaches it on the thread it was made on, through its gate, once
// that thread's event loop turns: a receiver touches its widgets as it is
// called. What is still on its way when the receiver goes reaches nothing:
// the gate closes as the receiver goes, on that same thread, so a call never
// meets a receiver half gone.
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

private:
    friend class CaptureActivity;
    std::shared_ptr<OwnerGate> m_gate;
};

} // namespace Application
