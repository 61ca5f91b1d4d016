#pragma once

#include <extensions/iplugin.h>

namespace Calibrator {
namespace Internal {

// Entry object of the calibration plug-in: it brings the application object
// to life, registers the calibration measurement types and the metatypes
// that the capture activity's queued signals carry.
class Calibrator : public IPlugin
{
    Q_OBJECT

public:
    Calibrator();
    ~Calibrator() override;

    bool initialize(QStringList const &arguments, QString *errorString) override;
};

} // namespace Internal
} // namespace Calibrator
