#pragma once

#include <corvane/shell/applicationservices.h>

namespace Pexaro {

// The application-services object of the main measuring program: it builds
// the framework's managers for the life of the program (in this order,
// destroyed in the reverse one: actions, meters, workspaces, references,
// light sources, colour profiles, activities, measurements, user
// corrections, logging, data acquisition, settings). The program's main()
// builds one and hands it to the plug-ins, the window and through them to
// every widget, workspace and measurement type. The program has no colour
// filter, lamp or editor manager.
class PexaroApplication : public Application::ApplicationServices
{
    Q_OBJECT

public:
    explicit PexaroApplication(QObject *parent = nullptr);
    // Stops a running activity that can be stopped.
    ~PexaroApplication() override;

    // An open meter, an active workspace and a current measurement type.
    bool canCapture() const override;

public slots:
    // The current type captures into the active workspace.
    void capture() override;
    // Automatic connection when enabled, then the first meter is selected.
    void launch() override;
};

} // namespace Pexaro
