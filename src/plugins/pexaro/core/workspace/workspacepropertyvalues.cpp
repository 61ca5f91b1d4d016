#include "workspacepropertyvalues.h"

namespace Pexaro {
namespace Internal {

Meter::IReadingPtr WorkspacePropertyValues::reading(int id) const
{
    switch (id) {
    case DominantWavelengthReferenceId:
        return dominantWavelengthReference;
    case LabSample2Id:
        return labSample2;
    case LuvSample2Id:
        return luvSample2;
    case CRIReferenceId:
        return criReference;
    default:
        return Meter::IReadingPtr();
    }
}

} // namespace Internal
} // namespace Pexaro
