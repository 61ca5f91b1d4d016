#pragma once

namespace Colorimeter {
class IColorimeter;
}

namespace Sondrel {
namespace Internal {

// The values every KV setup page edits, as read from the meter or as
// edited: the accessory, the synchronisation, the main sensor's exposure,
// the user calibration's mode and match correction and the exposure
// multiplier. Each page's own set of values adds what its meters have.
struct SharedSetupValues
{
    short accessory = 0;
    int syncMode = 0;
    double syncFrequency = 0.0;
    int exposureMode = 0;
    double exposure = 0.0; // seconds
    int userCorrectionMode = 0;
    short matchCorrection = 0;
    short average = 0;

    // The meter object's values (the match correction of its accessory).
    void read(Colorimeter::IColorimeter const &meter);

    bool operator==(SharedSetupValues const &o) const
    {
        return syncMode == o.syncMode && exposureMode == o.exposureMode
            && userCorrectionMode == o.userCorrectionMode && syncFrequency == o.syncFrequency
            && exposure == o.exposure && accessory == o.accessory
            && matchCorrection == o.matchCorrection && average == o.average;
    }
};

} // namespace Internal
} // namespace Sondrel
