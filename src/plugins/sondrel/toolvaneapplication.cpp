/*
 * Sets up the managers and keeps the activity log and the selection in step with the meters that
 * are added. The slots are connected in the constructor, before launch() can run, so that meters
 * added by an automatic connection pass through meterAdded() as well.
 */
#include "toolvaneapplication.h"

#include <corvane/activities/activitymanager.h>
#include <corvane/devices/metermanager.h>
#include <corvane/libraries/usercorrectionmanager.h>
#include <corvane/shell/actionmanager.h>

#include <memory>

namespace Sondrel {

ToolvaneApplication::ToolvaneApplication(QObject *parent)
    : Application::ApplicationServices(parent)
{
    hold(std::make_unique<Application::ActionManager>(nullptr));
    Application::MeterManager *const meters
        = hold(std::make_unique<Application::MeterManager>(this));
    // Without queueing: an activity offered while one runs is refused.
    hold(std::make_unique<Application::ActivityManager>(false, nullptr));
    hold(std::make_unique<Application::UserCorrectionManager>(nullptr));
    connect(meters, &Application::MeterManager::meterAdded, this, &ToolvaneApplication::meterAdded);
    connect(meters, &Application::MeterManager::meterRemoved, this,
            &ToolvaneApplication::meterRemoved);
}

ToolvaneApplication::~ToolvaneApplication()
{
    // An activity may still be running: it is stopped while the managers still exist.
    if (activityManager()->canStop())
        activityManager()->stop();
    // While it is still itself: its slots hear the meter manager.
    releaseManagers();
}

void ToolvaneApplication::launch()
{
    Application::MeterManager *const meters = meterManager();
    if (meters->autoConnectEnabled())
        meters->autoConnect();
    meters->selectFirstMeter();
}

void ToolvaneApplication::meterAdded(Meter::MeterPtr meter)
{
    if (meter)
        activityManager()->registerMeter(meter.data());
    // Only an empty selection is filled: a second meter does not take over from the one already
    // selected.
    if (!meterManager()->selectedMeter())
        meterManager()->setSelectedMeter(meter);
}

void ToolvaneApplication::meterRemoved(Meter::MeterPtr meter)
{
    if (meter)
        activityManager()->unregisterMeter(meter.data());
}

} // namespace Sondrel
