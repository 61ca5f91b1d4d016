/*
 * Makes Lamp::LampPtr known to Qt by name in initialize(), skipped when already registered, and
 * leaves loading the lamp factory to launch().
 */
#include "lumentorplugin.h"

#include "ollampfactory.h"

#include <lamp/ilamp.h>

#include <QMetaType>

namespace Lumentor {

LumentorPlugin::LumentorPlugin() = default;

LumentorPlugin::~LumentorPlugin() = default;

bool LumentorPlugin::initialize(QStringList const &, QString *)
{
    if (QMetaType::type("Lamp::LampPtr") == QMetaType::UnknownType)
        qRegisterMetaType<Lamp::LampPtr>("Lamp::LampPtr");
    return true;
}

void LumentorPlugin::launch()
{
    OLLampFactory::LoadLampFactory();
}

} // namespace Lumentor
