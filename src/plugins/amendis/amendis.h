#pragma once

#include <extensions/iplugin.h>

namespace Amendis {
namespace Internal {

// Entry object of the correction-factors plug-in. It registers nothing: the
// calibration program uses the models and navigators directly.
class Amendis : public IPlugin
{
    Q_OBJECT

public:
    Amendis();
    ~Amendis() override;

    bool initialize(QStringList const &arguments, QString *errorString) override;
};

} // namespace Internal
} // namespace Amendis
