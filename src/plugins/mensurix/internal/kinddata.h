#pragma once

#include <corvane/model/imeasurement.h>
#include <corvane/model/measurement.h>

#include <meter/ireading.h>

#include <QSharedPointer>
#include <QVariant>

#include <cmath>
#include <initializer_list>

class QAction;
class QObject;
class QString;

namespace Measurements {
namespace Internal {

// The measurement behind a field's shared pointer: an
// Application::Measurement, null for any other class or a null pointer.
QSharedPointer<Application::Measurement> measurementOf(Application::IMeasurementPtr const &m);

template<typename Kind> QSharedPointer<Kind> kindOf(Application::IMeasurementPtr const &measurement)
{
    return qSharedPointerObjectCast<Kind>(measurement);
}

// A number of a field: the empty value when it is not finite (an optical
// density of a zero sample, a ratio of nothing), never "inf" or "nan";
// otherwise the double, or its text made by `text`.
template<typename Text> QVariant numberValue(double value, bool formatted, Text const &text)
{
    if (!std::isfinite(value))
        return QVariant();
    if (!formatted)
        return value;
    return text(value);
}

// The menu action of a type, owned by it: empty icon, the text, no
// shortcut, and as tool tip the tool-tip text with the (empty) shortcut
// appended.
QAction *createTypeAction(QObject *type, QString const &text, QString const &toolTip);

// After the base's deserialize: the measurement carries its kind's own type
// id, and its slots agree with the saved count and suit the kind (one of
// `counts`, any count when none is given); otherwise it is left with
// `emptyCount` empty slots, so nothing reads past the slots.
void settleRestoredSlots(Application::Measurement &measurement, Application::MeasurementTypeId id,
                         int emptyCount, std::initializer_list<int> counts = {});

} // namespace Internal
} // namespace Measurements
