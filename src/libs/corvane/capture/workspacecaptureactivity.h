#pragma once

#include <corvane/activities/activity.h>

#include <meter/imeter.h>
#include <meter/ireading.h>

#include <QList>
#include <QSharedPointer>

#include <memory>

namespace Meter {
class MeterStatus;
}

namespace Application {

class IWorkspace;
class MeasurementType;

namespace Internal {
class CaptureRun;
}

// The capture of the measuring workspace: the capture machinery of
// CaptureActivity, delivering each reading into a workspace, directly or
// through the measurement type being captured, which turns readings into
// measurements. Readings reach the type or the workspace on the workspace's
// thread, one after the other, through the workspace's gate.
class WorkspaceCaptureActivity : public Activity
{
    Q_OBJECT

public:
    WorkspaceCaptureActivity(QList<QSharedPointer<Meter::IMeter>> const &meters,
                             IWorkspace &workspace, double delay, int repeat);
    WorkspaceCaptureActivity(QList<QSharedPointer<Meter::IMeter>> const &meters,
                             MeasurementType &measurementType, IWorkspace &workspace, double delay,
                             int repeat);
    ~WorkspaceCaptureActivity() override;

    QString toString() const override;
    void stop() override;

    IWorkspace &workspace() const;
    MeasurementType *measurementType() const;
    QList<QSharedPointer<Meter::IMeter>> meters() const;
    double delay() const;
    int repeat() const;
    bool abortOnCaptureError() const;
    void setAbortOnCaptureError(bool abort);
    bool isBusy();
    void create();
    bool validate();
    void capture(QSharedPointer<Meter::IMeter> const &meter);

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
    void dispatchReading(Meter::IReadingPtr const &reading);
    void futureFinished();

private:
    IWorkspace &m_workspace;
    MeasurementType *m_measurementType;
    std::unique_ptr<Internal::CaptureRun> m_run;
};

} // namespace Application
