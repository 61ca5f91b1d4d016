/*
 * Builds the tool's entry widget from its form and turns a click on its button into the tool's
 * launchTool(0) signal. The tool is held weakly, so a click after the tool is gone does nothing.
 */
#include "lightsourcecalibrationstatus.h"

#include "ui_lightsourcecalibrationstatus.h"

#include <corvane/shell/itool.h>

#include <QPointer>
#include <QPushButton>

namespace Lumentor {

namespace Internal {

class LightSourceCalibrationStatusPrivate
{
public:
    Application::IApplication *application = nullptr;
    // Becomes null by itself when the tool is destroyed; onCalibrate() tests it before it emits.
    QPointer<Application::ITool> tool;
    Ui_LightSourceCalibrationStatus ui;
};

} // namespace Internal

LightSourceCalibrationStatus::LightSourceCalibrationStatus(Application::IApplication *application,
                                                           Application::ITool *tool,
                                                           QWidget *parent)
    : QWidget(parent)
    , d(new Internal::LightSourceCalibrationStatusPrivate)
{
    d->ui.setupUi(this);
    d->application = application;
    d->tool = tool;
    connect(d->ui.pushButtonCalibrate, &QPushButton::clicked, this,
            &LightSourceCalibrationStatus::onCalibrate);
}

LightSourceCalibrationStatus::~LightSourceCalibrationStatus()
{
    delete d;
}

void LightSourceCalibrationStatus::onCalibrate()
{
    if (d->tool)
        emit d->tool->launchTool(0);
}

} // namespace Lumentor
