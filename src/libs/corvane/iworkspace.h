#pragma once

#include <corvane/imeasurement.h>

#include <core/iserializable.h>

namespace Application {

class IApplication;

// The document of a front end: it receives the measurements that captures
// produce. The operations here have defaults that do nothing; workspaces
// override what they support.
class IWorkspace : public virtual Core::ISerializable
{
public:
    explicit IWorkspace(IApplication *application);
    ~IWorkspace() override;

    // The application the workspace belongs to; may be null.
    virtual IApplication *application();
    // Takes a new measurement into the workspace. Called from the capture
    // activity's thread.
    virtual void addMeasurement(QSharedPointer<Application::IMeasurement> measurement);

private:
    IApplication *m_application;
};

} // namespace Application
