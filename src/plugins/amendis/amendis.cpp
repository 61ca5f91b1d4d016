/*
 * Provides the plug-in's entry object, whose initialize ignores its arguments and reports success.
 */
#include "amendis.h"

namespace Amendis {
namespace Internal {

Amendis::Amendis() = default;

Amendis::~Amendis() = default;

bool Amendis::initialize(QStringList const &, QString *)
{
    return true;
}

} // namespace Internal
} // namespace Amendis
