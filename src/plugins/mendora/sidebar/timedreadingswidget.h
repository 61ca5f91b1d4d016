#pragma once

#include <sondrel/widgets/timedreadingswidget.h>

namespace Calibrator {

// The "Capture Settings" strip of the calibration program's meter panel:
// the wait after each timed capture and the number of captures, kept in the
// meter manager. The form is the meter plug-in's, shared with the main
// program's sidebar.
class TimedReadingsWidget : public Sondrel::TimedReadingsWidget
{
    Q_OBJECT

public:
    explicit TimedReadingsWidget(Application::IApplication *application, QWidget *parent = nullptr)
        : Sondrel::TimedReadingsWidget(application, parent)
    {
        setObjectName(QStringLiteral("Calibrator__TimedReadingsWidget"));
    }
};

} // namespace Calibrator
