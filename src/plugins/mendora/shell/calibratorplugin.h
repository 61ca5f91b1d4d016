#pragma once

#include <corvane/shell/iapplicationplugin.h>

namespace Calibrator {

// Entry object of the calibration plug-in: it registers the calibration
// measurement types with the program's services, the calibration editors
// and the metatypes that the capture activity's queued signals carry.
class CalibratorPlugin : public Application::IApplicationPlugin
{
    Q_OBJECT

public:
    CalibratorPlugin();
    ~CalibratorPlugin() override;

    bool initialize(Application::IApplication &application, QStringList const &arguments,
                    QString *errorString) override;
    using Application::IApplicationPlugin::initialize;
};

} // namespace Calibrator
