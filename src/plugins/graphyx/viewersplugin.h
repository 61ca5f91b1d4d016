#pragma once

#include <extensions/iplugin.h>

namespace Visualization {
namespace Internal {

// The library's plug-in entry. Nothing creates it: programs link the
// library and construct its views directly, and the library sets up what
// its views need on first use. initialize() registers nothing.
class ViewersPlugin : public IPlugin
{
    Q_OBJECT

public:
    explicit ViewersPlugin(QObject *parent = nullptr);
    ~ViewersPlugin() override;

    bool initialize(QStringList const &arguments, QString *errorString) override;
};

} // namespace Internal
} // namespace Visualization
