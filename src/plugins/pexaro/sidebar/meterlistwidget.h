#pragma once

#include "metersetupdialog.h"

#include <sondrel/meterlist/meterlistwidget.h>

namespace Pexaro {

// The sidebar's meter list; the list is the meter plug-in's, shared with the
// calibration program. Its quick setup is the workspace's pop-up.
class MeterListWidget : public Sondrel::MeterListWidget
{
    Q_OBJECT

public:
    explicit MeterListWidget(Application::IApplication *application, QWidget *parent = nullptr)
        : Sondrel::MeterListWidget(application, parent)
    { }

protected:
    PopupWidget *createQuickSetup(Application::IApplication *application,
                                  Application::MeterSetupWidget *setupWidget) override
    {
        return new MeterSetupPopup(application, setupWidget);
    }
};

} // namespace Pexaro
