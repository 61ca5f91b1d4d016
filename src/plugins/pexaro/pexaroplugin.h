#pragma once

#include <corvane/shell/iapplicationplugin.h>

namespace Pexaro {

// The entry of the workspace plug-in. The main program constructs it before
// its main window, calls initialize() with its services object and then
// launch(). initialize() registers the reading data-field factory, the
// measurement-type factory with the services' measurement manager (its
// first type, Standard, becomes current), the nineteen serializable classes
// of workspace archives and state files, and the metatypes that queued
// signals of the workspace carry. launch() registers the meter factories of
// the meter plug-in. The factories made here are the entry's children.
class PexaroPlugin : public Application::IApplicationPlugin
{
    Q_OBJECT
    Q_INTERFACES(IPlugin)

public:
    PexaroPlugin();
    ~PexaroPlugin() override;

    // Always true; `errorString` is never written.
    bool initialize(Application::IApplication &application, QStringList const &arguments,
                    QString *errorString) override;
    using Application::IApplicationPlugin::initialize;
    void launch() override;
};

} // namespace Pexaro
