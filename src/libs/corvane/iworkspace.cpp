/*
 * Keeps the application pointer without owning it, and lets a measurement go unless a derived
 * workspace takes it.
 */
#include "iworkspace.h"

namespace Application {

IWorkspace::IWorkspace(IApplication *application)
    : m_application(application)
{ }

IWorkspace::~IWorkspace() = default;

IApplication *IWorkspace::application()
{
    return m_application;
}

void IWorkspace::addMeasurement(QSharedPointer<Application::IMeasurement>) { }

} // namespace Application
