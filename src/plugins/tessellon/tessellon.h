#pragma once

#include <extensions/iplugin.h>

namespace Tessellon {
namespace Internal {

// Entry object of the test-pattern plug-in.
class Tessellon : public IPlugin
{
    Q_OBJECT

public:
    Tessellon();
    ~Tessellon() override;

    bool initialize(QStringList const &arguments, QString *errorString) override;
};

} // namespace Internal
} // namespace Tessellon
