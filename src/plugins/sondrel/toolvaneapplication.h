#pragma once

#include <corvane/shell/iapplication.h>

#include <meter/imeter.h>

#include <memory>

namespace Sondrel {

namespace Internal {
struct ToolvaneManagers;
}

// The application-services object of the meter utility. It owns the four
// managers the utility needs (actions, meters, activities, user
// corrections), answers null for every other manager and for the settings
// (the utility's panes open the platform settings store themselves), never
// captures, hands every meter the registry adds to the activity log and
// selects the first one.
class ToolvaneApplication : public Application::IApplication
{
    Q_OBJECT

public:
    // The live object; a new one with no parent when there is none.
    static ToolvaneApplication *instance();

    explicit ToolvaneApplication(QObject *parent = nullptr);
    ~ToolvaneApplication() override;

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
    bool canCapture() const override;

public slots:
    void capture() override;
    // Connects the meters when the registry connects automatically, then
    // selects the first meter.
    void launch() override;

protected slots:
    void meterAdded(Meter::MeterPtr meter);
    void meterRemoved(Meter::MeterPtr meter);

private:
    std::unique_ptr<Internal::ToolvaneManagers> m;
};

} // namespace Sondrel
