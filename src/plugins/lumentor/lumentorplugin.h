#pragma once

#include <extensions/iplugin.h>

namespace Lumentor {

// Entry object of the lamp plug-in: registers the type lamps travel in
// across threads, and the OL lamp factory when launched.
class LumentorPlugin : public IPlugin
{
    Q_OBJECT

public:
    LumentorPlugin();
    ~LumentorPlugin() override;

    bool initialize(QStringList const &arguments, QString *errorString) override;
    void launch() override;
};

} // namespace Lumentor
