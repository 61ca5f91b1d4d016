#pragma once

#include <sondrel/setup/metersetupdialog.h>

namespace Calibrator {

// A meter's setup page, or its connection form while it is closed, with a
// button that connects or disconnects it; the dialog and the quick-setup
// pop-up are the meter plug-in's, shared with the main program.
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

} // namespace Calibrator
