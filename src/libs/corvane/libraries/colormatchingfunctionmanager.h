#pragma once

#include <core/iserializable.h>

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QSharedPointer>

#include <memory>

namespace Spectrane {
class ColorMatchingFunction;
}

namespace Application {

namespace Internal {
class ColorMatchingFunctionManagerPrivate;
}

// A library of colour-matching functions: built-in ones and the user's own,
// told apart by object identity.
class ColorMatchingFunctionManager : public QObject, public virtual Core::ISerializable
{
    Q_OBJECT
    Q_INTERFACES(Core::ISerializable)

public:
    using FunctionPtr = QSharedPointer<Spectrane::ColorMatchingFunction>;

    explicit ColorMatchingFunctionManager(QObject *parent = nullptr);
    ~ColorMatchingFunctionManager() override;

    void serialize(QMap<QString, QVariant> &data,
                   Core::ISerializationContext *context) const override;
    void deserialize(QMap<QString, QVariant> const &data,
                     Core::ISerializationContext *context) override;

    bool addColorMatchingFunction(FunctionPtr function);
    bool removeColorMatchingFunction(FunctionPtr function);
    void clear();
    QList<FunctionPtr> factoryColorMatchingFunctions() const;
    QList<FunctionPtr> colorMatchingFunctions() const;
    QByteArray saveState() const;
    // False for empty or damaged bytes and for a state of another class;
    // then nothing changes.
    bool restoreState(QByteArray const &bytes);

signals:
    void
    colorMatchingFunctionAdded(QSharedPointer<Spectrane::ColorMatchingFunction> const &function);
    void
    colorMatchingFunctionRemoved(QSharedPointer<Spectrane::ColorMatchingFunction> const &function);
    void reset();

private:
    std::unique_ptr<Internal::ColorMatchingFunctionManagerPrivate> d;
};

} // namespace Application
