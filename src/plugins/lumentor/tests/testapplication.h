#pragma once

#include <corvane/activities/activitymanager.h>
#include <corvane/devices/lampmanager.h>
#include <corvane/shell/actionmanager.h>
#include <corvane/shell/applicationservices.h>

#include <memory>

// The application object a host of the lamp plug-in gives it: a lamp
// registry, an activity manager and commands; nothing else.
class TestApplication : public Application::ApplicationServices
{
public:
    TestApplication()
    {
        hold(std::make_unique<Application::ActionManager>());
        hold(std::make_unique<Application::ActivityManager>(false));
        hold(std::make_unique<Application::LampManager>());
    }
};
