/*
 * Keeps its own copy of a temporal record together with the amplitudes read from it at
 * construction. Copying duplicates the private object behind the pointer, so two instances do not
 * share one and each destructor can delete its own.
 */
#include "responsetime.h"

namespace Spectrane {
namespace Internal {

class ResponseTimePrivate
{
public:
    Temporal temporal;
    QVector<double> samples;
};

} // namespace Internal

ResponseTime::ResponseTime(Temporal &temporal)
    : d(new Internal::ResponseTimePrivate)
{
    d->temporal = temporal;
    d->samples = temporal.timeAmplitudes();
}

ResponseTime::ResponseTime(ResponseTime const &other)
    : d(new Internal::ResponseTimePrivate(*other.d))
{ }

// Assigns into the existing private object, so the pointer stays valid and self-assignment does no
// harm.
ResponseTime &ResponseTime::operator=(ResponseTime const &other)
{
    *d = *other.d;
    return *this;
}

ResponseTime::~ResponseTime()
{
    delete d;
}

double ResponseTime::onTime() const
{
    return 0.0;
}

double ResponseTime::offTime() const
{
    return 0.0;
}

double ResponseTime::stepResponseFunction() const
{
    return 0.0;
}

double ResponseTime::minimum() const
{
    return 0.0;
}

double ResponseTime::maximum() const
{
    return 0.0;
}

double ResponseTime::contrast() const
{
    return 0.0;
}

void ResponseTime::calculateExtremes() { }

} // namespace Spectrane
