#pragma once

#include <QMap>
#include <QObject>
#include <QString>
#include <QVariant>

namespace Core {

class ISerializationContext;

// A persistent object writes its state into a variant map and reads it back.
class ISerializable
{
public:
    virtual ~ISerializable() = default;
    virtual void serialize(QMap<QString, QVariant> &data, ISerializationContext *context) const = 0;
    virtual void deserialize(QMap<QString, QVariant> const &data, ISerializationContext *context)
        = 0;
};

} // namespace Core

#define Core_ISerializable_iid "tesmira.core.ISerializable/1.0"
Q_DECLARE_INTERFACE(Core::ISerializable, Core_ISerializable_iid)
