#pragma once

#include <memory>

// The entry objects of the measuring program's plug-ins (the framework and
// the measurement workspace), alive from start-up until the window is gone.
// Building it initializes them in that order and launches the workspace
// plug-in, as the program's start does before its window is made.
class VistrelPlugins
{
public:
    VistrelPlugins();
    ~VistrelPlugins();
    VistrelPlugins(VistrelPlugins const &) = delete;
    VistrelPlugins &operator=(VistrelPlugins const &) = delete;

private:
    struct Entries;
    std::unique_ptr<Entries> m_entries;
};
