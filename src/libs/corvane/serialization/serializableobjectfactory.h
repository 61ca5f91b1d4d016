#pragma once

#include <QByteArray>
#include <QHash>

#include <memory>

class QObject;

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

    template<typename T> static QObject *constructorHelper() { return new T(); }

    template<typename T> static void registerClass()
    {
        constructors().insert(QByteArray(T::staticMetaObject.className()), &constructorHelper<T>);
    }

private:
    std::unique_ptr<Internal::SerializableObjectFactoryPrivate> d;
};

} // namespace Application
