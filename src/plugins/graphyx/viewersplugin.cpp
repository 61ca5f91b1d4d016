/*
 * Supplies a plug-in entry whose start-up always succeeds: initialize() ignores its arguments and
 * leaves the error string untouched.
 */
#include "viewersplugin.h"

namespace Visualization {
namespace Internal {

ViewersPlugin::ViewersPlugin(QObject *parent)
    : IPlugin(parent)
{ }

ViewersPlugin::~ViewersPlugin() = default;

bool ViewersPlugin::initialize(QStringList const &, QString *)
{
    return true;
}

} // namespace Internal
} // namespace Visualization
