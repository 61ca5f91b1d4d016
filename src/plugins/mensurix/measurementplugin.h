#pragma once

#include <extensions/iplugin.h>

namespace Measurements {
namespace Internal {

// Entry object of the measurement kinds: it registers nothing. The programs
// link the kinds and fields and construct them directly; those that restore
// saved measurements call Measurements::registerClasses() at start-up.
class MeasurementPlugin : public IPlugin
{
    Q_OBJECT

public:
    MeasurementPlugin();
    ~MeasurementPlugin() override;

    bool initialize(QStringList const &arguments, QString *errorString) override;
};

} // namespace Internal
} // namespace Measurements
