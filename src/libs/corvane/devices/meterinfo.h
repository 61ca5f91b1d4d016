#pragma once

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>

#include <memory>

class QDataStream;
class QVariant;

namespace Application {

namespace Internal {
class MeterInfoPrivate;
}

// A remembered meter: its name, model, serial number, the connection it was
// reached on (port name or host address) and the channel type.
class MeterInfo
{
    Q_GADGET
    Q_PROPERTY(QString name READ name)
    Q_PROPERTY(QByteArray model READ model)
    Q_PROPERTY(QByteArray serialNumber READ serialNumber)
    Q_PROPERTY(int channelType READ channelType)

public:
    MeterInfo();
    MeterInfo(QString const &name, QByteArray const &model, QByteArray const &serialNumber,
              QString const &connection, int channelType);
    MeterInfo(MeterInfo const &other);
    MeterInfo &operator=(MeterInfo const &other);
    virtual ~MeterInfo();

    QString name() const;
    QByteArray model() const;
    QByteArray serialNumber() const;
    QString connection() const;
    int channelType() const;

    bool operator!=(MeterInfo other) const;
    bool operator==(MeterInfo other) const;

private:
    std::unique_ptr<Internal::MeterInfoPrivate> d;
};

using MeterInfoList = QList<MeterInfo>;

// The variant form is a map with the keys "Name", "Model", "SerialNumber",
// "Connection" and "ChannelType".
QVariant &operator<<(QVariant &variant, MeterInfo const &info);
QVariant const &operator>>(QVariant const &variant, MeterInfo &info);
QDataStream &operator<<(QDataStream &stream, MeterInfo const &info);
QDataStream &operator>>(QDataStream &stream, MeterInfo &info);

} // namespace Application

Q_DECLARE_METATYPE(Application::MeterInfo)
