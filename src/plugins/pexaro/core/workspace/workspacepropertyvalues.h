#pragma once

#include "../../workspaceviews.h"

#include <meter/ireading.h>
#include <spectrane/colorimetry/colormatchingfunction.h>
#include <spectrane/colourspaces/colorprofile.h>

#include <QHash>

class PropertyWidget;

namespace Pexaro {
namespace Internal {

// The measurement workspace's properties but the flicker filter (ids 0 to
// 4 and 6), which the archive holds beside the measurements, and their
// widgets in the inspector's Properties tab, by id once made.
class WorkspacePropertyValues
{
public:
    // The reading of a reading property (the dominant wavelength's white
    // point, the two second samples, the colour-rendering reference); null
    // for another id.
    Meter::IReadingPtr reading(int id) const;
    // Where that reading is held; null for another id.
    Meter::IReadingPtr *readingOf(int id);

    Meter::IReadingPtr dominantWavelengthReference;
    Spectrane::ColorProfilePtr rgbColorProfile;
    Meter::IReadingPtr labSample2;
    Meter::IReadingPtr luvSample2;
    Meter::IReadingPtr criReference;
    Spectrane::ColorMatchingFunctionPtr colorMatchingFunction;

    QHash<int, PropertyWidget *> propertyWidgets;
};

} // namespace Internal
} // namespace Pexaro
