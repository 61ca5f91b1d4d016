#pragma once

#include <corvane/shell/applicationservices.h>

namespace Pexaro {

// The application-services object of the main measuring program: it builds
// the framework's managers for the life of the program (in this order,
// destroyed in the reverse one: actions, meters, workspaces, references,
// light sources, colour profiles, activities, measurements, user
// corrections, logging, data acquisition, settings) and hands them to every
// widget, workspace and measurement type. The program has no colour filter,
// lamp or editor manager.
//
// instance() takes no lock: its first call happens on the main thread at
// start-up, before other threads can ask (the plug-in entry's initialize).
class PexaroApplication : public Application::ApplicationServices
{
    Q_OBJECT

public:
    // The recorded object; builds one without parent when there is none.
    static PexaroApplication *instance();

    // Records itself as the instance (replacing a recorded one).
    explicit PexaroApplication(QObject *parent = nullptr);
    // Stops a running activity that can be stopped, then clears the record.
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
