#pragma once

#include <QString>

namespace Application {

// How the programs name and show a data field: one entry per quantity, by
// its id (DataFieldId). Each program makes its own field objects from the
// entries, in its own order.
struct DataFieldEntry
{
    int id = -1;
    QString name;
    QString headerText;
    QString group;
    double factor = 1.0;
    QString format;
    // Of MeasurementDataField::Attribute.
    unsigned char attributes = 0;
    // Empty where the field keeps the tool tip it starts with.
    QString tooltipText;
};

// The entry of the quantity; one of id -1 for an id that names no field.
DataFieldEntry dataFieldEntry(int id);

} // namespace Application
