#pragma once

#include <corvane/activities/activitymanager.h>
#include <corvane/devices/lampmanager.h>
#include <corvane/shell/actionmanager.h>
#include <corvane/shell/iapplication.h>

// The application object a host of the lamp plug-in gives it: a lamp
// registry, an activity manager and commands; nothing else.
class TestApplication : public Application::IApplication
{
public:
    Application::ActionManager *actionManager() const override { return &m_actions; }
    Application::MeterManager *meterManager() const override { return nullptr; }
    Application::WorkspaceManager *workspaceManager() const override { return nullptr; }
    Application::ReferenceManager *referenceManager() const override { return nullptr; }
    Application::LightSourceManager *lightSourceManager() const override { return nullptr; }
    Application::ColorProfileManager *colorProfileManager() const override { return nullptr; }
    Application::ActivityManager *activityManager() const override { return &m_activities; }
    Application::MeasurementManager *measurementManager() const override { return nullptr; }
    Application::UserCorrectionManager *userCorrectionManager() const override { return nullptr; }
    Application::ColorFilterManager *colorFilterManager() const override { return nullptr; }
    Application::LoggingManager *loggingManager() const override { return nullptr; }
    Application::DaqManager *daqManager() const override { return nullptr; }
    Application::LampManager *lampManager() const override { return &m_lamps; }
    Application::EditorManager *editorManager() const override { return nullptr; }
    QSettings *settings(QSettings::Scope) const override { return nullptr; }

private:
    mutable Application::ActionManager m_actions;
    mutable Application::ActivityManager m_activities { false };
    mutable Application::LampManager m_lamps;
};
