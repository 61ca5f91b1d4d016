#pragma once

#include <corvane/shell/iapplication.h>

#include <memory>

namespace Calibrator {

namespace Internal {
class CalibrationApplicationPrivate;
}

// The calibration program's application-services object: it owns the
// managers for the life of the program, keeps the named path
// "CalibrationStorage" equal to the setting "CalibrationDefaultPath" and
// keeps the setting "ConfirmOnCancel".
class CalibrationApplication : public Application::IApplication
{
    Q_OBJECT

public:
    explicit CalibrationApplication(QObject *parent = nullptr);
    ~CalibrationApplication() override;

    // The process-wide object; made without parent on first use.
    static CalibrationApplication *instance();

    // The named path of the folder under which every instrument's files live.
    static QString storageName();
    // "Brenvale" in the user's documents folder; without a documents folder
    // the per-user data folder (the lamp plug-in's rule).
    static QString defaultCalibrationStorage();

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

    bool confirmOnCancel() const;
    void setConfirmOnCancel(bool confirm);

public slots:
    void capture() override;
    void launch() override;

private slots:
    void onNamedPathChanged(QString const &name);

private:
    std::unique_ptr<Internal::CalibrationApplicationPrivate> d;
};

} // namespace Calibrator
