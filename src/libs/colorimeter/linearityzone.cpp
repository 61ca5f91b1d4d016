/*
 * Holds a zone's limit and flag in a private block that each LinearityZone owns alone, so copies
 * are independent of each other.
 */
#include "linearityzone.h"

namespace Colorimeter {
namespace Internal {

class LinearityZonePrivate
{
public:
    double zone = 0.0;
    bool real = false;
};

} // namespace Internal

LinearityZone::LinearityZone()
    : d(new Internal::LinearityZonePrivate)
{ }

LinearityZone::LinearityZone(double zone, bool real)
    : d(new Internal::LinearityZonePrivate)
{
    d->zone = zone;
    d->real = real;
}

LinearityZone::LinearityZone(LinearityZone const &other)
    : d(new Internal::LinearityZonePrivate(*other.d))
{ }

// Copies the values into the existing block; assigning a zone to itself changes nothing.
LinearityZone &LinearityZone::operator=(LinearityZone const &other)
{
    *d = *other.d;
    return *this;
}

LinearityZone::~LinearityZone()
{
    delete d;
}

bool LinearityZone::isEmpty() const
{
    // A zone of 0.0 that is marked real does not count as empty.
    return d->zone == 0.0 && !d->real;
}

double LinearityZone::zone() const
{
    return d->zone;
}

bool LinearityZone::isReal() const
{
    return d->real;
}

} // namespace Colorimeter
