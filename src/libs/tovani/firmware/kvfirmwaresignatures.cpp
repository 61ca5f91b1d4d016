/*
 * Defines the private class in full before the destructor, since QScopedPointer can only delete a
 * complete type.
 */
#include "kvfirmwaresignatures.h"

namespace Tovani {
namespace Internal {

class KVFirmwareSignaturesPrivate
{
};

} // namespace Internal

KVFirmwareSignatures::KVFirmwareSignatures()
    : d(new Internal::KVFirmwareSignaturesPrivate)
{ }

KVFirmwareSignatures::~KVFirmwareSignatures() = default;

} // namespace Tovani
