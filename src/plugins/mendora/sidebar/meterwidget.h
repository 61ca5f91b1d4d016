/*
 * Adapts the shared meter panel by giving its base class two factories, for the meter list and the
 * timed readings, and a timer icon path.
 */
#pragma once

#include "meterlistwidget.h"
#include "timedreadingswidget.h"

#include <sondrel/meterlist/meterwidget.h>

namespace Calibrator {

// The calibration sidebar's METERS panel: Timer, Add and Remove over the
// capture settings and the meter list.
class MeterWidget : public Sondrel::MeterWidget
{
    Q_OBJECT

public:
    explicit MeterWidget(Application::IApplication *application, QWidget *parent = nullptr)
        : Sondrel::MeterWidget(application, parts(), parent)
    { }

    // The unchecked cast holds only as long as the factory in parts() makes a MeterListWidget;
    // change both together.
    MeterListWidget *meterList() const
    {
        return static_cast<MeterListWidget *>(Sondrel::MeterWidget::meterList());
    }

private:
    // Static because it runs as an argument of the base constructor, before this object's own part
    // exists.
    static Parts parts()
    {
        Parts p;
        p.meterList = [](Application::IApplication *application, QWidget *parent) {
            return new MeterListWidget(application, parent);
        };
        p.timedReadings = [](Application::IApplication *application, QWidget *parent) {
            return new TimedReadingsWidget(application, parent);
        };
        p.timerIcon = QStringLiteral(":/calibrator/images/timer_12x12.png");
        return p;
    }
};

} // namespace Calibrator
