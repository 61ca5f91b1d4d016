#pragma once

#include <corvane/activities/activity.h>

#include <QList>
#include <QSharedPointer>

#include <memory>

namespace Meter {
class IMeter;
class MeterStatus;
} // namespace Meter

namespace Application {

namespace Internal {
class ConnectActivityPrivate;
}

// Opens or closes a set of meters as one unit of background work. It is
// asynchronous: each meter is opened or closed by a pool task of its own,
// off the window's thread (switched to synchronous, one after the other in
// the manager's thread). Every status report of its meters is relayed into the activity log
// under the meter's model and serial number; what cannot be done is
// reported as an error of its own.
class ConnectActivity : public Activity
{
    Q_OBJECT

public:
    ConnectActivity(QList<QSharedPointer<Meter::IMeter>> const &meters, bool connect);
    ConnectActivity(QSharedPointer<Meter::IMeter> const &meter, bool connect);
    ~ConnectActivity() override;

    QString toString() const override;
    void stop() override;

    QList<QSharedPointer<Meter::IMeter>> meters() const;
    void init();

protected:
    void onStarted() override;
    void onStopped() override;
    void onFinished() override;
    void waitForTasks() override;

protected slots:
    void start() override;

private slots:
    void connect();
    void meterStatus(Meter::MeterStatus const &status);

private:
    bool validate();
    void connect(QSharedPointer<Meter::IMeter> const &meter);

    std::unique_ptr<Internal::ConnectActivityPrivate> d;
};

} // namespace Application
