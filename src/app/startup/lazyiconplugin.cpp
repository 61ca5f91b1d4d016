#include "lazyiconplugin.h"

#include "lazyiconengine.h"

namespace Startup {
namespace Internal {

QIconEngine *LazyIconPlugin::create(QString const &fileName)
{
    // Qt adds the file itself once the engine is made.
    return LazyIconEngine::isResource(fileName) ? new LazyIconEngine : nullptr;
}

} // namespace Internal
} // namespace Startup
