#pragma once

#include <corvane/activities/activity.h>

#include <meter/imeter.h>
#include <meter/ireading.h>

#include <memory>

namespace Meter {
class MeterStatus;
}

namespace Calibrator {

class ICalibrationEditor;

namespace Internal {
class CalibrationCaptureActivityPrivate;
}

// One measurement for the current step of a calibration editor, as a
// background activity: the process's measure() (calibrate mode) or verify()
// (verify mode) runs on a pool thread and the step hands the reading to the
// editor. The editor's mode, step, hint and process are taken on the main
// thread when the activity is made, so the pool thread reads nothing the
// editor may change meanwhile.
class CalibrationCaptureActivity : public Application::Activity
{
    Q_OBJECT

public:
    CalibrationCaptureActivity(QSharedPointer<Meter::IMeter> const &meter,
                               ICalibrationEditor &editor);
    ~CalibrationCaptureActivity() override;

    QString toString() const override;
    void stop() override;

    QSharedPointer<Meter::IMeter> meter() const;
    ICalibrationEditor *editor() const;
    bool isBusy() const;
    bool abortOnCaptureError() const;
    void setAbortOnCaptureError(bool abort);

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
    void meterStatus(Meter::MeterStatus const &status);
    void dispatchReading(Meter::IReadingPtr reading);
    void futureFinished();

private:
    void capture(QSharedPointer<Meter::IMeter> const &meter, ICalibrationEditor *editor);
    void finish();

    std::unique_ptr<Internal::CalibrationCaptureActivityPrivate> d;
};

} // namespace Calibrator
