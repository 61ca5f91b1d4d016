#pragma once

#include <extensions/iplugin.h>

namespace Tessellon {

// Entry object of the test-pattern plug-in.
class TessellonPlugin : public IPlugin
{
    Q_OBJECT

public:
    TessellonPlugin();
    ~TessellonPlugin() override;

    bool initialize(QStringList const &arguments, QString *errorString) override;
};

} // namespace Tessellon
