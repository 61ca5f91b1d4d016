#pragma once

#include <QMetaType>
#include <QSharedPointer>

namespace Colorimeter {

namespace Internal {
class LinearityZonePrivate;
}

// One zone of an exposure-linearity calibration: its limit and whether the
// instrument really measures there.
class LinearityZone
{
public:
    LinearityZone();
    LinearityZone(double zone, bool real);
    LinearityZone(LinearityZone const &other);
    LinearityZone &operator=(LinearityZone const &other);
    virtual ~LinearityZone();

    virtual bool isEmpty() const;
    virtual double zone() const;
    virtual bool isReal() const;

private:
    Internal::LinearityZonePrivate *d;
};

} // namespace Colorimeter
