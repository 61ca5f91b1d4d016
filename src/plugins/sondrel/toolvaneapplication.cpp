#include "toolvaneapplication.h"

#include <corvane/activities/activitymanager.h>
#include <corvane/devices/metermanager.h>
#include <corvane/libraries/usercorrectionmanager.h>
#include <corvane/shell/actionmanager.h>

namespace Sondrel {

namespace Internal {

// Built in this order and destroyed in the reverse one.
struct ToolvaneManagers
{
    std::unique_ptr<Application::ActionManager> actions;
    std::unique_ptr<Application::MeterManager> meters;
    std::unique_ptr<Application::ActivityManager> activities;
    std::unique_ptr<Application::UserCorrectionManager> corrections;

    ~ToolvaneManagers()
    {
        corrections.reset();
        activities.reset();
        meters.reset();
        actions.reset();
    }
};

} // namespace Internal

namespace {
// Set and read in the main thread only, where the utility starts.
ToolvaneApplication *liveInstance = nullptr;
} // namespace

ToolvaneApplication *ToolvaneApplication::instance()
{
    if (!liveInstance)
        new ToolvaneApplication(nullptr);
    return liveInstance;
}

ToolvaneApplication::ToolvaneApplication(QObject *parent)
    : Application::IApplication(parent)
    , m(new Internal::ToolvaneManagers)
{
    m->actions.reset(new Application::ActionManager(nullptr));
    m->meters.reset(new Application::MeterManager(this));
    // Without queueing: an activity offered while one runs is refused.
    m->activities.reset(new Application::ActivityManager(false, nullptr));
    m->corrections.reset(new Application::UserCorrectionManager(nullptr));
    liveInstance = this;
    connect(m->meters.get(), &Application::MeterManager::meterAdded, this,
            &ToolvaneApplication::meterAdded);
    connect(m->meters.get(), &Application::MeterManager::meterRemoved, this,
            &ToolvaneApplication::meterRemoved);
}

ToolvaneApplication::~ToolvaneApplication()
{
    if (m->activities->canStop())
        m->activities->stop();
    if (liveInstance == this)
        liveInstance = nullptr;
    m.reset();
}

Application::ActionManager *ToolvaneApplication::actionManager() const
{
    return m->actions.get();
}

Application::MeterManager *ToolvaneApplication::meterManager() const
{
    return m->meters.get();
}

Application::WorkspaceManager *ToolvaneApplication::workspaceManager() const
{
    return nullptr;
}

Application::ReferenceManager *ToolvaneApplication::referenceManager() const
{
    return nullptr;
}

Application::LightSourceManager *ToolvaneApplication::lightSourceManager() const
{
    return nullptr;
}

Application::ColorProfileManager *ToolvaneApplication::colorProfileManager() const
{
    return nullptr;
}

Application::ActivityManager *ToolvaneApplication::activityManager() const
{
    return m->activities.get();
}

Application::MeasurementManager *ToolvaneApplication::measurementManager() const
{
    return nullptr;
}

Application::UserCorrectionManager *ToolvaneApplication::userCorrectionManager() const
{
    return m->corrections.get();
}

Application::ColorFilterManager *ToolvaneApplication::colorFilterManager() const
{
    return nullptr;
}

Application::LoggingManager *ToolvaneApplication::loggingManager() const
{
    return nullptr;
}

Application::DaqManager *ToolvaneApplication::daqManager() const
{
    return nullptr;
}

Application::LampManager *ToolvaneApplication::lampManager() const
{
    return nullptr;
}

Application::EditorManager *ToolvaneApplication::editorManager() const
{
    return nullptr;
}

QSettings *ToolvaneApplication::settings(QSettings::Scope) const
{
    return nullptr;
}

bool ToolvaneApplication::canCapture() const
{
    return false;
}

void ToolvaneApplication::capture() { }

void ToolvaneApplication::launch()
{
    Application::MeterManager *const meters = m->meters.get();
    if (meters->autoConnectEnabled())
        meters->autoConnect();
    meters->selectFirstMeter();
}

void ToolvaneApplication::meterAdded(Meter::MeterPtr meter)
{
    if (meter)
        m->activities->registerMeter(meter.data());
    if (!m->meters->selectedMeter())
        m->meters->setSelectedMeter(meter);
}

void ToolvaneApplication::meterRemoved(Meter::MeterPtr meter)
{
    if (meter)
        m->activities->unregisterMeter(meter.data());
}

} // namespace Sondrel
