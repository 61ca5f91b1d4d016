#include "ollampfactory.h"

#include "ol400setup.h"

#include <amperon/ollamp.h>
#include <corvane/devices/lampmanager.h>

namespace Lumentor {

OLLampFactory::OLLampFactory(QObject *parent)
    : Application::ILampFactory(parent)
{ }

OLLampFactory::~OLLampFactory() = default;

void OLLampFactory::LoadLampFactory()
{
    // Every factory made here stays for the life of the process, also one
    // that a later call replaces in the registry.
    static QList<OLLampFactory *> *const loaded = new QList<OLLampFactory *>;
    auto *factory = new OLLampFactory(nullptr);
    loaded->append(factory);
    Application::LampManager::registerFactories(AMPERON::OLLamp::supportedModels(), factory);
}

QList<QByteArray> OLLampFactory::availableModels() const
{
    return AMPERON::OLLamp::supportedModels();
}

Lamp::LampPtr OLLampFactory::createLamp(QByteArray const &model)
{
    return Lamp::LampPtr(new AMPERON::OLLamp(model));
}

Application::LampSetupWidget *OLLampFactory::createSetupWidget(QByteArray const &model,
                                                               QWidget *parent)
{
    if (model == "OL-400C" || model == "OL-400CS")
        return new OL400Setup(parent);
    return nullptr;
}

} // namespace Lumentor
