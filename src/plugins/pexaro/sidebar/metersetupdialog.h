#pragma once

#include <sondrel/setup/metersetupdialog.h>

// The main program's meter setup dialog and quick setup pop-up; both are the
// meter plug-in's, shared with the calibration program.
class MeterSetupDialog : public Sondrel::MeterSetupDialog
{
    Q_OBJECT

public:
    MeterSetupDialog(Application::IApplication *application,
                     Application::MeterSetupWidget *setupWidget, QWidget *parent = nullptr,
                     Qt::WindowFlags flags = Qt::WindowFlags())
        : Sondrel::MeterSetupDialog(application, setupWidget, parent, flags)
    { }
};

class MeterSetupPopup : public Sondrel::MeterSetupPopup
{
    Q_OBJECT

public:
    MeterSetupPopup(Application::IApplication *application,
                    Application::MeterSetupWidget *setupWidget, QWidget *parent = nullptr)
        : Sondrel::MeterSetupPopup(application, setupWidget, parent)
    { }
};
