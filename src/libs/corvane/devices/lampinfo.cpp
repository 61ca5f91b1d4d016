/*
 * Keeps three byte strings behind a private pointer and gives them value semantics: copying
 * duplicates the private object, so no two lamp records share one.
 */
#include "lampinfo.h"

namespace Application {
namespace Internal {

class LampInfoPrivate
{
public:
    QByteArray name;
    QByteArray model;
    QByteArray serialNumber;
};

} // namespace Internal

LampInfo::LampInfo()
    : d(new Internal::LampInfoPrivate)
{ }

LampInfo::LampInfo(LampInfo const &other)
    : d(new Internal::LampInfoPrivate(*other.d))
{ }

LampInfo &LampInfo::operator=(LampInfo const &other)
{
    if (this != &other)
        *d = *other.d;
    return *this;
}

LampInfo::~LampInfo() = default;

QByteArray LampInfo::name() const
{
    return d->name;
}

QByteArray LampInfo::model() const
{
    return d->model;
}

QByteArray LampInfo::serialNumber() const
{
    return d->serialNumber;
}

bool LampInfo::operator!=(LampInfo const &other) const
{
    // operator== is the negation of this test, so a field added to the private class has to be
    // compared here only to count in both.
    return d->name != other.d->name || d->model != other.d->model
        || d->serialNumber != other.d->serialNumber;
}

bool LampInfo::operator==(LampInfo const &other) const
{
    return !(*this != other);
}

} // namespace Application
