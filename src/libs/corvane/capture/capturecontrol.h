#pragma once

#include <QObject>
#include <QString>

namespace Application {

// An object that controls a capture from outside the activity machinery.
// Nothing in the suite implements it yet; it is the interface such a
// control would offer.
class CaptureControl : public QObject
{
    Q_OBJECT

public:
    explicit CaptureControl(QObject *parent = nullptr);
    ~CaptureControl() override;

    virtual bool isCapturing() const = 0;
    // Asks whether a running capture may be stopped; the default answers no
    // and leaves the flag alone.
    virtual bool promptToStop(bool *stop) const;
    virtual void startCapture() = 0;
    virtual void stopCapture() = 0;
    virtual QString displayName() const;
    virtual bool canStopCapture() const = 0;

signals:
    void started();
    void finished();
};

} // namespace Application
