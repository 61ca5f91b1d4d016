#pragma once

#include <corvane/shell/applicationservices.h>

namespace Application {
class DeviceJobs;
}

namespace Calibrator {

// The calibration program's application-services object: it builds the
// managers for the life of the program (actions, meters, workspaces,
// references, light sources, colour profiles, activities, measurements,
// colour filters, lamps and the settings, destroyed in the reverse order),
// keeps the named path "CalibrationStorage" equal to the setting
// "CalibrationDefaultPath" and keeps the setting "ConfirmOnCancel". It owns
// the program's queue of the exchanges the window asks of a meter that no
// part waits for (a setup put back as a part ends): the window waits for
// them a bounded time as it goes, and this object cuts what is left short
// before its managers go. The
// calibration program's main() builds one and hands it to the plug-ins and
// to its window.
class CalibrationApplication : public Application::ApplicationServices
{
    Q_OBJECT

public:
    explicit CalibrationApplication(QObject *parent = nullptr);
    ~CalibrationApplication() override;

    // The named path of the folder under which every instrument's files live.
    static QString storageName();
    // "Brenvale" in the user's documents folder; without a documents folder
    // the per-user data folder (the lamp plug-in's rule).
    static QString defaultCalibrationStorage();

    bool canCapture() const override;

    // The exchanges the window asks of a meter and leaves to the program,
    // each with the meter marked busy (DeviceJobs::runMarkingBusy()).
    Application::DeviceJobs *meterJobs() const { return m_meterJobs; }

    bool confirmOnCancel() const;
    void setConfirmOnCancel(bool confirm);

public slots:
    void capture() override;
    void launch() override;

private slots:
    void onNamedPathChanged(QString const &name);

private:
    Application::DeviceJobs *m_meterJobs;
};

} // namespace Calibrator
