/*
 * Calls LoadMeterFactory() on two meter factories, but only in launch(); initialize() ignores its
 * arguments, does no work and reports success.
 */
#include "sondrel.h"

#include "kvcolorimeterfactory.h"
#include "virtualcolorimeterfactory.h"

namespace Sondrel {
namespace Internal {

Sondrel::Sondrel() = default;

Sondrel::~Sondrel() = default;

bool Sondrel::initialize(QStringList const &, QString *)
{
    return true;
}

void Sondrel::launch()
{
    KVColorimeterFactory::LoadMeterFactory();
    VirtualColorimeterFactory::LoadMeterFactory();
}

} // namespace Internal
} // namespace Sondrel
