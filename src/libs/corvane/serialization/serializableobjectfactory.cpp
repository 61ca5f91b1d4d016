#include "serializableobjectfactory.h"

#include <QMetaObject>
#include <QObject>

namespace Application {
namespace Internal {

class SerializableObjectFactoryPrivate
{
public:
    QHash<QByteArray, SerializableObjectFactory::ConstructorFunction> constructors;
    QHash<QByteArray, QByteArray> maps;
};

} // namespace Internal

namespace {
SerializableObjectFactory *factoryInstance = nullptr;
}

SerializableObjectFactory::SerializableObjectFactory()
    : d(new Internal::SerializableObjectFactoryPrivate)
{
    factoryInstance = this;
}

SerializableObjectFactory::~SerializableObjectFactory()
{
    if (factoryInstance == this)
        factoryInstance = nullptr;
}

SerializableObjectFactory *SerializableObjectFactory::instance()
{
    if (!factoryInstance)
        new SerializableObjectFactory;
    return factoryInstance;
}

QHash<QByteArray, SerializableObjectFactory::ConstructorFunction> &
SerializableObjectFactory::constructors()
{
    return instance()->d->constructors;
}

QHash<QByteArray, QByteArray> &SerializableObjectFactory::maps()
{
    return instance()->d->maps;
}

void SerializableObjectFactory::mapClass(QByteArray const &from, QByteArray const &to)
{
    maps().insert(from, to);
}

QByteArray SerializableObjectFactory::typeName(QObject *object)
{
    if (!object)
        return QByteArray();
    return QByteArray(object->metaObject()->className());
}

QObject *SerializableObjectFactory::createObject(QByteArray const &className)
{
    QByteArray name = className;
    QByteArray const mapped = maps().value(className);
    if (!mapped.isNull())
        name = mapped;
    ConstructorFunction const constructor = constructors().value(name);
    return constructor ? constructor() : nullptr;
}

} // namespace Application
