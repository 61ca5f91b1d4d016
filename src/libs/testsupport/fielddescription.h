#pragma once

// One line telling how a data field is made and shown: its id, its class,
// its names, group, factor, format, tool tip and where it is offered; for
// comparing a program's field list before and after its making is moved.

#include <corvane/model/imeasurement.h>
#include <corvane/model/measurementdatafield.h>

#include <QString>
#include <QStringList>

#include <typeinfo>

namespace TestSupport {

inline QString fieldDescription(Application::MeasurementDataField const &field)
{
    QStringList const parts { QString::number(field.id()),
                              QString::fromLatin1(typeid(field).name()),
                              field.name(),
                              field.headerText(),
                              field.group(),
                              QString::number(field.factor(), 'g', 17),
                              field.format(),
                              field.tooltipText(),
                              QString::fromLatin1(field.showInMenu() ? "menu" : "-"),
                              QString::fromLatin1(field.autoShow() ? "auto" : "-"),
                              QString::fromLatin1(field.isVisible() ? "shown" : "-") };
    return parts.join(QLatin1Char('|'));
}

// The same with the field's shown value of the measurement, which tells
// its formatter apart.
inline QString fieldDescription(Application::MeasurementDataField const &field,
                                Application::IMeasurementPtr const &measurement)
{
    return fieldDescription(field) + QLatin1Char('|') + field.data(measurement, true).toString();
}

} // namespace TestSupport
