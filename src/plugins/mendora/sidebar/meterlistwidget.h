#pragma once

#include "metersetupdialog.h"

#include <sondrel/meterlist/meterlistwidget.h>

namespace Calibrator {

// The meters of the meter registry with their connection state: picking a
// row selects the meter, a double click opens its quick setup, a busy
// meter's icon turns. The list is the meter plug-in's.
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

} // namespace Calibrator
