/*
 * Forwards the number texts to the shared Application helpers. The measurement cast shares
 * ownership with the pointer passed in and gives null for a null pointer or another class.
 */
#include "fieldformat.h"

#include <corvane/model/fieldvalues.h>

namespace Pexaro {
namespace Internal {

QString scientific(double value, int decimals)
{
    return Application::scientificText(value, decimals);
}

QString fixed(double value, int decimals)
{
    return Application::fixedText(value, decimals);
}

QString significant(double value, int digits)
{
    return Application::significantText(value, digits);
}

QSharedPointer<Application::Measurement> measurementOf(Application::IMeasurementPtr const &m)
{
    return qSharedPointerObjectCast<Application::Measurement>(m);
}

} // namespace Internal
} // namespace Pexaro
