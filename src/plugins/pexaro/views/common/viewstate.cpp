/*
 * Turns the state of views and their data fields into bytes and plain variants, and reads them
 * back with unusable numbers replaced by a fallback or 0.
 */
#include "viewstate.h"

#include <corvane/serialization/variantcheck.h>

#include <QDataStream>
#include <QIODevice>

#include <cmath>

namespace PEXARO_VIEWS_NAMESPACE {
namespace Internal {

QByteArray ViewState::write(QVariantMap const &map)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    // The version is fixed before anything is written, so the layout of the bytes does not change
    // with the Qt the program runs on.
    stream.setVersion(QDataStream::Qt_4_8);
    stream << QVariant(map);
    return bytes;
}

bool ViewState::read(QByteArray const &bytes, QVariantMap &map)
{
    return Application::readStateMap(bytes, map);
}

QVariantMap ViewState::fieldStates(QList<Application::MeasurementDataFieldPtr> const &fields)
{
    QVariantMap states;
    // QMap::insert replaces, so of two fields with the same id the later one's state stays.
    for (Application::MeasurementDataFieldPtr const &field : fields)
        if (field)
            states.insert(QString::number(field->id()), field->saveState());
    return states;
}

QVariant ViewState::shortValue(int value)
{
    return QVariant::fromValue(static_cast<short>(value));
}

short ViewState::toShort(QVariant const &value)
{
    bool ok = false;
    double const number = value.toDouble(&ok);
    // The range is checked before rounding, so the cast cannot overflow: 2.6 becomes 3, while
    // 32767.4 and 40000 become 0.
    if (!ok || !std::isfinite(number) || number < -32768.0 || number > 32767.0)
        return 0;
    return static_cast<short>(qRound(number));
}

double ViewState::toFiniteDouble(QVariant const &value, double fallback)
{
    bool ok = false;
    double const number = value.toDouble(&ok);
    return ok && std::isfinite(number) ? number : fallback;
}

} // namespace Internal
} // namespace PEXARO_VIEWS_NAMESPACE
