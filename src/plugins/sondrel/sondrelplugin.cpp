/*
 * Defers all work to launch(), which calls LoadMeterFactory() on two meter factories; a host that
 * only calls initialize() loads neither.
 */
#include "sondrelplugin.h"

#include "kvcolorimeterfactory.h"
#include "virtualcolorimeterfactory.h"

namespace Sondrel {

SondrelPlugin::SondrelPlugin() = default;

SondrelPlugin::~SondrelPlugin() = default;

bool SondrelPlugin::initialize(QStringList const &, QString *)
{
    return true;
}

void SondrelPlugin::launch()
{
    KVColorimeterFactory::LoadMeterFactory();
    VirtualColorimeterFactory::LoadMeterFactory();
}

} // namespace Sondrel
