#pragma once

#include <corvane/devices/ilampfactory.h>
#include <corvane/devices/lampinfo.h>

#include <core/iserializable.h>
#include <lamp/ilamp.h>

#include <QByteArray>
#include <QHash>
#include <QList>

#include <memory>

class QDataStream;
class QVariant;

namespace Application {

class IApplication;

namespace Internal {
class LampManagerPrivate;
}

// The registry of lamps and of the factories that make them and their setup
// pages by model name (one table for the whole process). Lamps are added
// closed; opening them is left to their users. Main thread only; no signal
// is emitted while the list lock is held, so a receiver may add or remove
// lamps from its handler.
class LampManager : public ILampFactory, public virtual Core::ISerializable
{
    Q_OBJECT
    Q_INTERFACES(Core::ISerializable)

public:
    explicit LampManager(IApplication *application = nullptr);
    ~LampManager() override;

    static void registerFactory(QByteArray const &model, QObject *object);
    static void registerFactories(QList<QByteArray> const &models, QObject *object);
    static void unregisterFactory(QByteArray const &model, QObject *object);
    static void unregisterFactories(QList<QByteArray> const &models, QObject *object);
    static ILampFactory *factory(QByteArray const &model);
    static QList<ILampFactory *> factories();
    static QList<QByteArray> supportedModels();

    QList<QByteArray> availableModels() const override;
    Lamp::LampPtr createLamp(QByteArray const &model) override;
    LampSetupWidget *createSetupWidget(QByteArray const &model, QWidget *parent) override;
    void serialize(QMap<QString, QVariant> &data,
                   Core::ISerializationContext *context) const override;
    void deserialize(QMap<QString, QVariant> const &data,
                     Core::ISerializationContext *context) override;

    Lamp::LampPtr addLamp(QByteArray const &model);
    Lamp::LampPtr addLamp(LampInfo const &info);
    bool removeLamp(Lamp::LampPtr const &lamp);
    QList<Lamp::LampPtr> lamps() const;
    Lamp::LampPtr selectedLamp();
    void setSelectedLamp(Lamp::LampPtr const &lamp);
    QString path() const;

    // The state holds no keys: nine bytes, an empty map.
    QByteArray saveState() const;
    // False for empty, oversized or damaged bytes and for bytes that do not
    // hold a map; what a map holds is ignored.
    bool restoreState(QByteArray const &state);

    void ensureInitialized() const;
    void readSettings();
    void writeSettings();
    void update(bool force);

signals:
    void lampOpened(Lamp::LampPtr lamp);
    void lampClosed(Lamp::LampPtr lamp);
    void lampAdded(Lamp::LampPtr lamp);
    void lampRemoved(Lamp::LampPtr lamp);
    void lampBusyChanged(Lamp::LampPtr lamp, bool busy);
    void updated();
    void selectedLampChanged();

private:
    std::unique_ptr<Internal::LampManagerPrivate> d;
};

QVariant &operator<<(QVariant &variant, LampManager const &manager);
QVariant const &operator>>(QVariant const &variant, LampManager &manager);
QDataStream &operator<<(QDataStream &stream, LampManager const &manager);
QDataStream &operator>>(QDataStream &stream, LampManager &manager);

} // namespace Application
