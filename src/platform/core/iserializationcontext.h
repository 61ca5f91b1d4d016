#pragma once

#include <QVariant>

class QObject;

namespace Core {

// Turns references between persistent objects into variants and back.
class ISerializationContext
{
public:
    virtual ~ISerializationContext() = default;
    virtual QVariant serialize(QObject *object) = 0;
    virtual QObject *deserialize(QVariant const &reference) = 0;
};

} // namespace Core
