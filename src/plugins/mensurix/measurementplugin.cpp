/*
 * Supplies the plugin's entry object, whose initialize() ignores its arguments and simply reports
 * success.
 */
#include "measurementplugin.h"

namespace Measurements {
namespace Internal {

MeasurementPlugin::MeasurementPlugin() = default;

MeasurementPlugin::~MeasurementPlugin() = default;

bool MeasurementPlugin::initialize(QStringList const &, QString *)
{
    return true;
}

} // namespace Internal
} // namespace Measurements
