#pragma once

#include <corvane/shell/iapplication.h>

#include <memory>

namespace Amendis {

namespace Internal {
class CorrectionFactorsApplicationPrivate;
}

// The application-services object a stand-alone correction-factors program
// would hold: an action, a meter and a workspace manager, which the
// correction-factors workspace and its modes look up; every other manager
// getter answers null.
class CorrectionFactorsApplication : public Application::IApplication
{
    Q_OBJECT

public:
    explicit CorrectionFactorsApplication(QObject *parent = nullptr);
    ~CorrectionFactorsApplication() override;

    // The process-wide object; made without parent on first use.
    static CorrectionFactorsApplication *instance();

    // The named path under which the configuration folder is kept.
    static QString configurationStorageName();
    // "Brenvale" in the user's documents folder; without a documents folder
    // the program's folder in the per-user data location.
    static QString defaultConfigurationStorage();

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

protected slots:
    virtual void onNamedPathChanged(QString const &name);

private:
    std::unique_ptr<Internal::CorrectionFactorsApplicationPrivate> d;
};

} // namespace Amendis
