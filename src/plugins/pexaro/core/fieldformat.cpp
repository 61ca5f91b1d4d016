/*
 * Writes doubles as text and casts measurement handles, giving null for a null or foreign one.
 */
#include "fieldformat.h"

namespace Pexaro {
namespace Internal {

QString scientific(double value, int decimals)
{
    return QString::number(value, 'e', decimals);
}

QString fixed(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

QString significant(double value, int digits)
{
    // %g drops trailing zeros: 2.50 with five digits gives 2.5.
    return QString::asprintf("%.*g", digits, value);
}

QSharedPointer<Application::Measurement> measurementOf(Application::IMeasurementPtr const &m)
{
    return qSharedPointerObjectCast<Application::Measurement>(m);
}

} // namespace Internal
} // namespace Pexaro
