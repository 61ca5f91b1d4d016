#pragma once

#include <corvane/shell/iapplication.h>

#include <memory>

namespace Pexaro {

class PexaroApplicationPrivate;

// The application-services object of the main measuring program: it owns
// the framework's managers for the life of the program (built in this
// order, destroyed in the reverse one: actions, meters, workspaces,
// references, light sources, colour profiles, activities, measurements,
// user corrections, logging, data acquisition, settings) and hands them to
// every widget, workspace and measurement type. The program has no colour
// filter, lamp or editor manager.
//
// instance() takes no lock: its first call happens on the main thread at
// start-up, before other threads can ask (the plug-in entry's initialize).
class PexaroApplication : public Application::IApplication
{
    Q_OBJECT

public:
    // The recorded object; builds one without parent when there is none.
    static PexaroApplication *instance();

    // Records itself as the instance (replacing a recorded one).
    explicit PexaroApplication(QObject *parent = nullptr);
    // Stops a running activity that can be stopped, then clears the record.
    ~PexaroApplication() override;

    Application::ActionManager *actionManager() const override;
    Application::MeterManager *meterManager() const override;
    Application::WorkspaceManager *workspaceManager() const override;
    Application::ReferenceManager *referenceManager() const override;
    Application::LightSourceManager *lightSourceManager() const override;
    Application::ColorProfileManager *colorProfileManager() const override;
    Application::ActivityManager *activityManager() const override;
    Application::MeasurementManager *measurementManager() const override;
    Application::UserCorrectionManager *userCorrectionManager() const override;
    Application::ColorFilterManager *colorFilterManager() const override;
    Application::LoggingManager *loggingManager() const override;
    Application::DaqManager *daqManager() const override;
    Application::LampManager *lampManager() const override;
    Application::EditorManager *editorManager() const override;
    QSettings *settings(QSettings::Scope scope) const override;
    // An open meter, an active workspace and a current measurement type.
    bool canCapture() const override;

public slots:
    // The current type captures into the active workspace.
    void capture() override;
    // Automatic connection when enabled, then the first meter is selected.
    void launch() override;

private:
    std::unique_ptr<PexaroApplicationPrivate> d;
};

} // namespace Pexaro
