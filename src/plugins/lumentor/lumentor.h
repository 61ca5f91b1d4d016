#pragma once

#include <extensions/iplugin.h>

namespace Lumentor {
namespace Internal {

// Entry object of the lamp plug-in: registers the type lamps travel in
// across threads, and the OL lamp factory when launched.
class Lumentor : public IPlugin
{
    Q_OBJECT

public:
    Lumentor();
    ~Lumentor() override;

    bool initialize(QStringList const &arguments, QString *errorString) override;
    void launch() override;
};

} // namespace Internal
} // namespace Lumentor
