/*
 * Copies a meter's current setup into plain numbers, its modes cast to int, for later comparison.
 */
#include "sharedsetupvalues.h"

#include <colorimeter/icolorimeter.h>

namespace Sondrel {
namespace Internal {

void SharedSetupValues::read(Colorimeter::IColorimeter const &meter)
{
    accessory = meter.currentPrimaryAccessory();
    syncMode = int(meter.syncMode());
    syncFrequency = meter.syncFrequency();
    exposureMode = int(meter.exposureMode(Colorimeter::PrimarySensor));
    exposure = meter.exposure(Colorimeter::PrimarySensor);
    userCorrectionMode = int(meter.userCorrectionMode());
    // Needs the accessory read above, since the match correction is asked for by accessory.
    matchCorrection = meter.currentMatchCorrection(accessory);
    average = meter.average();
}

} // namespace Internal
} // namespace Sondrel
