#pragma once

#include "meterlistwidget.h"
#include "timedreadingswidget.h"

#include <sondrel/meterlist/meterwidget.h>

namespace Pexaro {

// The sidebar's METERS panel (the meter plug-in's panel) with the
// workspace's list, capture settings, timer icon and the Link command.
class MeterWidget : public Sondrel::MeterWidget
{
    Q_OBJECT

public:
    explicit MeterWidget(Application::IApplication *application, QWidget *parent = nullptr)
        : Sondrel::MeterWidget(application, parts(), parent)
    { }

    MeterListWidget *meterList() const
    {
        return static_cast<MeterListWidget *>(Sondrel::MeterWidget::meterList());
    }

private:
    static Parts parts()
    {
        Parts p;
        p.meterList = [](Application::IApplication *application, QWidget *parent) {
            return new MeterListWidget(application, parent);
        };
        p.timedReadings = [](Application::IApplication *application, QWidget *parent) {
            return new TimedReadingsWidget(application, parent);
        };
        p.timerIcon = QStringLiteral(":/pexaro/images/timer_12x12.png");
        p.linkCommand = true;
        return p;
    }
};

} // namespace Pexaro
