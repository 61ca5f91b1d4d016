#pragma once

#include <corvane/kinds/dominantwavelengthfield.h>

namespace Measurements {

// The dominant wavelength or excitation purity of the calibration programs:
// a reading of all-zero values is worked on, a value that is not finite
// shows nothing.
class DominantWavelengthDataField : public Application::DominantWavelengthField
{
    Q_OBJECT

public:
    DominantWavelengthDataField(DominantWavelengthType type, int id, QString const &name,
                                QString const &header, QString const &group, double scale,
                                QString const &format, bool showInMenu, bool autoShow,
                                bool visible);
    ~DominantWavelengthDataField() override;
};

} // namespace Measurements
