#pragma once

#include <extensions/iplugin.h>

namespace Application {

// The plug-in entry of the framework library. Every program constructs it
// first and calls initialize(), which makes the framework's value types
// known to the meta-type system (queued signals, variants, data streams)
// and registers the framework's persistent classes by class name. It
// creates nothing else.
class Corvane : public IPlugin
{
    Q_OBJECT
    Q_INTERFACES(IPlugin)

public:
    Corvane();
    ~Corvane() override;

    // Always true; `errorString` is never written.
    bool initialize(QStringList const &arguments, QString *errorString) override;
};

} // namespace Application
