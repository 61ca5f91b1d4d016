#pragma once

#include <extensions/iplugin.h>

namespace Sondrel {

// The entry of the meter plug-in. The calibration program and the meter
// utility construct it, call initialize() and then launch(), which
// registers the factories of the maker's meters and of the simulated meter
// with the meter registry.
class SondrelPlugin : public IPlugin
{
    Q_OBJECT
    Q_INTERFACES(IPlugin)

public:
    SondrelPlugin();
    ~SondrelPlugin() override;

    // Always true; neither argument is looked at.
    bool initialize(QStringList const &arguments, QString *errorString) override;
    void launch() override;
};

} // namespace Sondrel
