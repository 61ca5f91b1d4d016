/*
 * Maps the id of a reading property to the member holding it, for setters to write through and for
 * readers to copy from.
 */
#include "workspacepropertyvalues.h"

namespace Pexaro {
namespace Internal {

Meter::IReadingPtr WorkspacePropertyValues::reading(int id) const
{
    // The cast lets both share one switch; nothing is written through the pointer.
    Meter::IReadingPtr const *held = const_cast<WorkspacePropertyValues *>(this)->readingOf(id);
    return held ? *held : Meter::IReadingPtr();
}

Meter::IReadingPtr *WorkspacePropertyValues::readingOf(int id)
{
    switch (id) {
    case DominantWavelengthReferenceId:
        return &dominantWavelengthReference;
    case LabSample2Id:
        return &labSample2;
    case LuvSample2Id:
        return &luvSample2;
    case CRIReferenceId:
        return &criReference;
    default:
        return nullptr;
    }
}

} // namespace Internal
} // namespace Pexaro
