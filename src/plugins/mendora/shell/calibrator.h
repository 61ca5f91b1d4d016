#pragma once

#include <corvane/shell/iapplicationplugin.h>

namespace Calibrator {
namespace Internal {

// Entry object of the calibration plug-in: it registers the calibration
// measurement types with the program's services, the calibration editors
// and the metatypes that the capture activity's queued signals carry.
class Calibrator : public Application::IApplicationPlugin
{
    Q_OBJECT

public:
    Calibrator();
    ~Calibrator() override;

    bool initialize(Application::IApplication &application, QStringList const &arguments,
                    QString *errorString) override;
    using Application::IApplicationPlugin::initialize;
};

} // namespace Internal
} // namespace Calibrator
