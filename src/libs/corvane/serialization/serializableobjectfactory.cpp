/*
 * Creates objects from stored class names. A stored name is first translated through the map of
 * renamed classes, then looked up in the constructor table. A second table, filled by
 * registerClass(), holds each constructor with its meta-object, so that a class can be named
 * without making an object. The static functions that use a table reach it through instance(),
 * which makes the shared object on first use.
 */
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
    // What registerClass() put in the table, with the class it makes.
    struct Registered
    {
        SerializableObjectFactory::ConstructorFunction constructor;
        QMetaObject const *metaObject;
    };
    QHash<QByteArray, Registered> registered;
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
    // An older instance that goes away must not unset a newer one that has taken its place.
    if (factoryInstance == this)
        factoryInstance = nullptr;
}

SerializableObjectFactory *SerializableObjectFactory::instance()
{
    // The constructor stores `this` in factoryInstance, so the result of new is not needed here.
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

namespace {

// The name createObject() looks up for a stored one.
QByteArray createdName(QByteArray const &className)
{
    // One step only: with "A" mapped to "B" and "B" to "C", "A" gives "B".
    QByteArray const mapped = SerializableObjectFactory::maps().value(className);
    return mapped.isNull() ? className : mapped;
}

} // namespace

QObject *SerializableObjectFactory::createObject(QByteArray const &className)
{
    // value() gives a null pointer for an unknown name, which the next line turns into a null
    // object.
    ConstructorFunction const constructor = constructors().value(createdName(className));
    return constructor ? constructor() : nullptr;
}

QMetaObject const *SerializableObjectFactory::registeredClass(QByteArray const &className)
{
    QByteArray const name = createdName(className);
    auto const known = instance()->d->registered.constFind(name);
    // constructors() hands out a table that callers can change. Comparing the constructors keeps
    // this from naming a class that createObject() would no longer make.
    if (known == instance()->d->registered.constEnd()
        || constructors().value(name) != known->constructor)
        return nullptr;
    return known->metaObject;
}

void SerializableObjectFactory::remember(QByteArray const &className,
                                         ConstructorFunction constructor,
                                         QMetaObject const *metaObject)
{
    instance()->d->registered.insert(className, { constructor, metaObject });
}

} // namespace Application
