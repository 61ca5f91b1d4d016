#pragma once

#include <corvane/kinds/temporalfield.h>

namespace Measurements {

// A sampling or flicker quantity of the calibration programs: a photometric
// kind the series does not name reads "None", and a value that is not
// finite shows nothing.
class TemporalDataField : public Application::TemporalField
{
    Q_OBJECT

public:
    TemporalDataField(TemporalDataType type, int id, QString const &name, QString const &header,
                      QString const &group, double scale, QString const &format, bool showInMenu,
                      bool autoShow, bool visible);
    ~TemporalDataField() override;
};

} // namespace Measurements
