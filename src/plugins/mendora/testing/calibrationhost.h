#pragma once

// The calibration program's window as far as the plug-in needs it: the
// commands registered before the workspace is built, the capture command
// going through the workspace manager to the mode in front, the sidebar's
// METERS and ACTIVITY panels beside the workspace.

#include <mendora/base/calibrationapplication.h>
#include <mendora/calibrate/calibratemode.h>
#include <mendora/shell/calibrationworkspace.h>
#include <mendora/sidebar/activitynotifierwidget.h>
#include <mendora/sidebar/meterwidget.h>

#include <corvane/shell/actionmanager.h>
#include <corvane/workspace/workspacemanager.h>

#include <QAction>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace MendoraTest {

char const *const workspaceModeCommands[]
    = { "Calibration.Mode.Calibrate", "Calibration.Mode.Inspect", "Calibration.Mode.Test",
        "Calibration.Mode.Tools" };

// The host's side as the calibration program's window does it: the
// commands registered before the workspace is built, the capture command
// going through the workspace manager to the mode in front.
class Host : public QWidget
{
public:
    explicit Host(Calibrator::CalibrationApplication *application)
        : m_application(application)
    {
        // The mode commands keep Ctrl+0 to Ctrl+3, as in the program's window.
        int key = 0;
        for (char const *id : workspaceModeCommands) {
            auto *mode = new QAction(QString::fromLatin1(id), this);
            mode->setShortcut(QKeySequence(QStringLiteral("Ctrl+%1").arg(key++)));
            mode->setShortcutContext(Qt::ApplicationShortcut);
            addAction(mode);
            add(mode, id);
        }
        add(new QAction(QStringLiteral("Meter Setup"), this), "Varnelle.Meter.Setup");
        add(new QAction(QStringLiteral("Show &Activity"), this), "Varnelle.View.ActivityLog");
        add(new QAction(QStringLiteral("&Export..."), this), "Varnelle.File.Export");
        add(new QAction(QStringLiteral("&Import..."), this), "Varnelle.File.Import");
        addMeterCommand
            = new QAction(QIcon(QStringLiteral(":/application/images/plus_dark_12x12.png")),
                          QStringLiteral("&Add Meter"), this);
        add(addMeterCommand, "Varnelle.Meter.Add");
        removeMeterCommand
            = new QAction(QIcon(QStringLiteral(":/application/images/minus_dark_12x12.png")),
                          QStringLiteral("&Remove Meter"), this);
        add(removeMeterCommand, "Varnelle.Meter.Remove");
        read = new QAction(QIcon(QStringLiteral(":/calibrator/images/capture_light_64x64.png")),
                           QStringLiteral("&Capture"), this);
        read->setShortcut(QKeySequence(QStringLiteral("Ctrl+R")));
        read->setShortcutContext(Qt::ApplicationShortcut);
        addAction(read);
        add(read, "Varnelle.Meter.Read");
        QObject::connect(read, &QAction::triggered, application->workspaceManager(),
                         &Application::WorkspaceManager::capture);
        workspace = new Calibrator::CalibrationWorkspace(application, this);
        application->workspaceManager()->activateWorkspace(workspace);
        auto *side = new QWidget(this);
        meters = new Calibrator::MeterWidget(application, side);
        activity = new Calibrator::ActivityNotifierWidget(application, side);
        auto *sideLayout = new QVBoxLayout(side);
        sideLayout->setContentsMargins(0, 0, 0, 0);
        sideLayout->addWidget(meters);
        sideLayout->addWidget(activity);
        side->setFixedWidth(260);
        auto *layout = new QHBoxLayout(this);
        layout->addWidget(side);
        layout->addWidget(workspace);
        resize(1100, 700);
    }
    ~Host() override
    {
        for (auto const &entry : qAsConst(m_registered))
            m_application->actionManager()->unregisterAction(entry.first, entry.second);
    }

    QAction *command(char const *id) const { return m_application->actionManager()->action(id); }
    Calibrator::CalibrateMode *calibrateMode() const
    {
        return dynamic_cast<Calibrator::CalibrateMode *>(workspace->mode(0));
    }

    Calibrator::CalibrationWorkspace *workspace = nullptr;
    Calibrator::ActivityNotifierWidget *activity = nullptr;
    Calibrator::MeterWidget *meters = nullptr;
    QAction *read = nullptr;
    QAction *addMeterCommand = nullptr;
    QAction *removeMeterCommand = nullptr;

private:
    void add(QAction *action, char const *id)
    {
        m_application->actionManager()->registerAction(action, id);
        m_registered.append(qMakePair(action, QByteArray(id)));
    }

    Calibrator::CalibrationApplication *m_application;
    QList<QPair<QAction *, QByteArray>> m_registered;
};

} // namespace MendoraTest
