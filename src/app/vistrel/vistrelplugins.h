#pragma once

#include <memory>

namespace Application {
class IApplication;
}

// The entry objects of the measuring program's plug-ins (the framework and
// the measurement workspace), alive from start-up until the window is gone.
// Building it initializes them in that order, handing the workspace plug-in
// the program's services object, and launches the workspace plug-in, as the
// program's start does before its window is made.
class VistrelPlugins
{
public:
    explicit VistrelPlugins(Application::IApplication &application);
    ~VistrelPlugins();
    VistrelPlugins(VistrelPlugins const &) = delete;
    VistrelPlugins &operator=(VistrelPlugins const &) = delete;

private:
    struct Entries;
    std::unique_ptr<Entries> m_entries;
};
