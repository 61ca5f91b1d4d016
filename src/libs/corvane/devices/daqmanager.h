#pragma once

#include <corvane/devices/idaqfactory.h>

#include <core/iserializable.h>
#include <daq/idaq.h>

#include <QByteArray>
#include <QHash>
#include <QList>

#include <memory>

namespace Application {

class IApplication;

namespace Internal {
class DaqManagerPrivate;
}

// The registry of data-acquisition devices and of the factories that make
// them by model name (one table for the whole process). Every device added
// is opened at once; one can be selected. Main thread only.
class DaqManager : public IDaqFactory, public virtual Core::ISerializable
{
    Q_OBJECT
    Q_INTERFACES(Core::ISerializable)

public:
    explicit DaqManager(IApplication *application = nullptr);
    ~DaqManager() override;

    static void registerFactory(QByteArray const &model, QObject *object);
    static void registerFactories(QList<QByteArray> const &models, QObject *object);
    static void unregisterFactory(QByteArray const &model, QObject *object);
    static void unregisterFactories(QList<QByteArray> const &models, QObject *object);
    static IDaqFactory *factory(QByteArray const &model);
    static QList<IDaqFactory *> factories();
    static QList<QByteArray> supportedModels();

    QList<QByteArray> availableModels() const override;
    Daq::DaqPtr createDaq(QByteArray const &model) override;
    void serialize(QMap<QString, QVariant> &data,
                   Core::ISerializationContext *context) const override;
    void deserialize(QMap<QString, QVariant> const &data,
                     Core::ISerializationContext *context) override;

    bool addDaq(QByteArray const &model);
    bool removeDaq(Daq::DaqPtr const &daq);
    QList<Daq::DaqPtr> daqs() const;
    Daq::DaqPtr selectedDaq();
    void setSelectedDaq(Daq::DaqPtr const &daq);
    QString path() const;
    void setPath(QString const &path);

signals:
    void selectedDaqChanged();
    void daqAdded(Daq::DaqPtr daq);
    void daqRemoved(Daq::DaqPtr daq);

private:
    std::unique_ptr<Internal::DaqManagerPrivate> d;
};

} // namespace Application
