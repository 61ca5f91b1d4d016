#pragma once

#include <sondrel/widgets/timedreadingswidget.h>

namespace Pexaro {

// The meters panel's "Capture Settings"; the form is the meter plug-in's,
// shared with the calibration program.
class TimedReadingsWidget : public Sondrel::TimedReadingsWidget
{
    Q_OBJECT

public:
    explicit TimedReadingsWidget(Application::IApplication *application, QWidget *parent = nullptr)
        : Sondrel::TimedReadingsWidget(application, parent)
    { }
};

} // namespace Pexaro
