#pragma once

#include "../viewsnamespace.h"

#include <corvane/model/measurementdatafield.h>

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>

namespace PEXARO_VIEWS_NAMESPACE {
namespace Internal {

// A view's saved state: one QVariant holding a QMap<QString, QVariant> in a
// data stream of version 12. The state comes back from workspace files, so
// it is outside data: the bytes are checked before Qt reads them, and
// anything but one complete, sound map is refused whole.
class ViewState
{
public:
    static QByteArray write(QVariantMap const &map);
    // False, `map` untouched, for empty bytes, a damaged stream, a variant
    // that is not a map, or bytes left over after it.
    static bool read(QByteArray const &bytes, QVariantMap &map);

    // Numbers as the views store them: enumerations and view flags as
    // short variants; readers take whatever type they find and read a
    // failed conversion as 0.
    static QVariant shortValue(int value);
    static short toShort(QVariant const &value);
    // A finite double, `fallback` when the value is missing, does not
    // convert or is not finite.
    static double toFiniteDouble(QVariant const &value, double fallback);
    // The saved state of each field by its id (a view's "Fields"); a null
    // field is left out.
    static QVariantMap fieldStates(QList<Application::MeasurementDataFieldPtr> const &fields);
};

} // namespace Internal
} // namespace PEXARO_VIEWS_NAMESPACE
