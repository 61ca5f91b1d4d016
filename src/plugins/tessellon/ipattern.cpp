/*
 * Lets pattern setters announce a change: setChanged() emits changed() to the connected listeners.
 */
#include "ipattern.h"

namespace Tessellon {

IPattern::IPattern() = default;

IPattern::~IPattern() = default;

void IPattern::setChanged()
{
    emit changed();
}

} // namespace Tessellon
