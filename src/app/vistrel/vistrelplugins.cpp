/*
 * Keeps both plug-in objects in one heap structure, whose members are destroyed in reverse order:
 * the workspace goes before the framework.
 */
#include "vistrelplugins.h"

#include <corvane/corvane.h>
#include <pexaro/pexaroplugin.h>

#include <QStringList>

struct VistrelPlugins::Entries
{
    QStringList const arguments;
    Application::Corvane framework;
    Pexaro::PexaroPlugin workspace;
};

VistrelPlugins::VistrelPlugins(Application::IApplication &application)
    : m_entries(new Entries)
{
    m_entries->framework.initialize(m_entries->arguments, nullptr);
    m_entries->workspace.initialize(application, m_entries->arguments, nullptr);
    m_entries->workspace.launch();
}

// Defaulted here because unique_ptr can delete Entries only where the type is complete.
VistrelPlugins::~VistrelPlugins() = default;
