#pragma once

#include <corvane/libraries/reference.h>

#include <core/iserializable.h>
#include <meter/ireading.h>

#include <QByteArray>
#include <QList>
#include <QObject>

#include <memory>

namespace Application {

namespace Internal {
class ReferenceManagerPrivate;
}

// The library of references: thirty factory references (standard
// illuminants and observer functions, built at construction) and the
// references the user adds. The user list and the factors of the factory
// references are kept as state bytes. References are told apart by object,
// never by name or reading.
class ReferenceManager : public QObject, public virtual Core::ISerializable
{
    Q_OBJECT
    Q_INTERFACES(Core::ISerializable)

public:
    explicit ReferenceManager(QObject *parent = nullptr);
    ~ReferenceManager() override;

    // A new user reference of the reading, factor 1 and normalization off;
    // false for a null reading.
    bool addReference(Meter::IReadingPtr reading, QString const &name);
    // False for a null pointer or one already in the user list.
    bool addReference(Application::ReferencePtr reference);
    // False for a null pointer or one not in the user list; emits nothing.
    bool removeReference(Application::ReferencePtr reference);
    // Empties the user list and emits reset(), also when it was empty.
    void clear();

    QList<ReferencePtr> factoryReferences() const;
    QList<ReferencePtr> references() const;

    QByteArray saveState() const;
    // False, nothing changed, for empty or damaged bytes and for bytes that
    // hold no reference library.
    bool restoreState(QByteArray const &state);

    void serialize(QMap<QString, QVariant> &data,
                   Core::ISerializationContext *context) const override;
    void deserialize(QMap<QString, QVariant> const &data,
                     Core::ISerializationContext *context) override;

signals:
    void referenceAdded(Application::ReferencePtr const &reference);
    void referenceRemoved(Application::ReferencePtr const &reference);
    void reset();

private:
    std::unique_ptr<Internal::ReferenceManagerPrivate> d;
};

} // namespace Application
