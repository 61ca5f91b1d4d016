/*
 * Registers the lamp pointer type with Qt under its name, unless that name is known already, and
 * loads the OL lamp factory at launch.
 */
#include "lumentor.h"

#include "ollampfactory.h"

#include <lamp/ilamp.h>

#include <QMetaType>

namespace Lumentor {
namespace Internal {

Lumentor::Lumentor() = default;

Lumentor::~Lumentor() = default;

bool Lumentor::initialize(QStringList const &, QString *)
{
    if (QMetaType::type("Lamp::LampPtr") == QMetaType::UnknownType)
        qRegisterMetaType<Lamp::LampPtr>("Lamp::LampPtr");
    return true;
}

void Lumentor::launch()
{
    OLLampFactory::LoadLampFactory();
}

} // namespace Internal
} // namespace Lumentor
