/*
 * Adapts the shared temporal field to this plug-in by fixing its options to the text "None" and
 * true; the remaining arguments pass through unchanged.
 */
#include "temporaldatafield.h"

namespace Measurements {

TemporalDataField::TemporalDataField(TemporalDataType type, int id, QString const &name,
                                     QString const &header, QString const &group, double scale,
                                     QString const &format, bool showInMenu, bool autoShow,
                                     bool visible)
    : TemporalField(type, { QStringLiteral("None"), true }, id, name, header, group, scale, format,
                    showInMenu, autoShow, visible)
{ }

TemporalDataField::~TemporalDataField() = default;

} // namespace Measurements
