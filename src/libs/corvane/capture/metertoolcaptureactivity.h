#pragma once

#include <corvane/activities/activity.h>

#include <meter/ireading.h>

#include <memory>

namespace Meter {
class MeterStatus;
}

namespace Application {

class IMeterTool;

namespace Internal {
class MeterToolCaptureActivityPrivate;
}

// Repeats a meter tool's capture until the tool reports that it is done:
// one cycle at once, then one per 500 ms tick that finds no cycle running.
// The tool's process() runs on a pool thread; a run finishes exactly once,
// and no cycle starts after that. A meter that loses its link during the run
// is named once and the run stops.
class MeterToolCaptureActivity : public Activity
{
    Q_OBJECT

public:
    explicit MeterToolCaptureActivity(IMeterTool &tool);
    ~MeterToolCaptureActivity() override;

    QString toString() const override;
    void stop() override;

    IMeterTool &tool() const;
    bool isBusy();
    bool abortOnCaptureError() const;
    void setAbortOnCaptureError(bool abort);
    void create();
    void init();
    bool validate();
    void capture(Application::IMeterTool *tool);

signals:
    void dataAvailable(Meter::IReadingPtr reading);

protected:
    void onStarted() override;
    void onStopped() override;
    void onFinished() override;
    void waitForTasks() override;

protected slots:
    void start() override;

private slots:
    void capture();
    void timerExpired();
    void meterStatus(Meter::MeterStatus const &status);
    void dispatchReading(Meter::IReadingPtr reading);
    void futureFinished();

private:
    // StoppableOff and Stopped, once per run.
    void enterStopped();
    void finish();

    std::unique_ptr<Internal::MeterToolCaptureActivityPrivate> d;
};

} // namespace Application
