#pragma once

#include <corvane/shell/iapplication.h>

#include <memory>

namespace Tessellon {

class PatternManager;
namespace Internal {
class PatternsApplicationPrivate;
}

// The application-services object of the pattern display program: the
// managers a workspace and the capture machinery expect, null for those
// the program has no use for, one settings object, and the pattern
// manager with the full-screen choices.
class PatternsApplication : public Application::IApplication
{
    Q_OBJECT

public:
    explicit PatternsApplication(QObject *parent = nullptr);
    ~PatternsApplication() override;

    // The current instance; made without parent on first use.
    static PatternsApplication *instance();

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

    virtual PatternManager *patternManager() const;

public slots:
    void capture() override;

private:
    std::unique_ptr<Internal::PatternsApplicationPrivate> d;
};

} // namespace Tessellon
