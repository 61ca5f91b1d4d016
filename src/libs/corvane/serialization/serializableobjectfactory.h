#pragma once

#include <QByteArray>
#include <QHash>

#include <memory>

class QObject;
struct QMetaObject;

namespace Application {

namespace Internal {
class SerializableObjectFactoryPrivate;
}

// The process-wide table from a class name to a function that creates an
// object of that class, through which stored object graphs are re-created.
// Classes are registered at start-up, before any state is restored.
class SerializableObjectFactory
{
public:
    using ConstructorFunction = QObject *(*)();

    SerializableObjectFactory();
    virtual ~SerializableObjectFactory();

    SerializableObjectFactory(SerializableObjectFactory const &) = delete;
    SerializableObjectFactory &operator=(SerializableObjectFactory const &) = delete;

    static SerializableObjectFactory *instance();
    static QHash<QByteArray, ConstructorFunction> &constructors();
    // Stored class name to the class name to create instead.
    static QHash<QByteArray, QByteArray> &maps();
    static void mapClass(QByteArray const &from, QByteArray const &to);
    // The most derived class name; a null byte array for a null object.
    static QByteArray typeName(QObject *object);
    // A new object of the registered class, or null.
    static QObject *createObject(QByteArray const &className);
    // The class createObject() makes for the name, when registerClass()
    // put its constructor in the table and it is still there; null for
    // any other name, so that what is not known is not taken for a kind.
    static QMetaObject const *registeredClass(QByteArray const &className);

    template<typename T> static QObject *constructorHelper() { return new T(); }

    template<typename T> static void registerClass()
    {
        QByteArray const name(T::staticMetaObject.className());
        constructors().insert(name, &constructorHelper<T>);
        remember(name, &constructorHelper<T>, &T::staticMetaObject);
    }

private:
    static void remember(QByteArray const &className, ConstructorFunction constructor,
                         QMetaObject const *metaObject);

    std::unique_ptr<Internal::SerializableObjectFactoryPrivate> d;
};

} // namespace Application
