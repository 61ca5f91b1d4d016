#pragma once

#include "tristimulusdatafield.h"

namespace Measurements {

// One tristimulus value of the measurement's reading: exactly the
// tristimulus field's plain value for the same kind. The spectral range is
// not used.
class ColorimetryDataField : public TristimulusDataField
{
    Q_OBJECT

public:
    enum ColorimetryFieldType : int { X = 0, Y = 1, Z = 2, X10 = 3, Y10 = 4, Z10 = 5 };

    ColorimetryDataField(ColorimetryFieldType type, int id, QString const &name,
                         QString const &header, QString const &group, double scale,
                         QString const &format, bool showInMenu, bool autoShow, bool visible);
    ~ColorimetryDataField() override;

    // The reading's value whatever the range.
    QVariant data(Application::IMeasurementPtr measurement, Spectrane::SpectralRange const &range,
                  bool formatted) const override;
    using TristimulusDataField::data;
};

} // namespace Measurements
