/*
 * Stores five fields of a meter behind a private pointer with value semantics and turns them into
 * a variant map and back. Writing puts in all five keys. Reading takes each key by itself, so an
 * absent or unconvertible one gives an empty field or 0 and not a failure. The stream operators go
 * through the same map, so changing a key changes the streamed form too.
 */
#include "meterinfo.h"

#include <QDataStream>
#include <QVariant>

namespace Application {
namespace Internal {

// The constructor with arguments fills these fields by position. Swapping model and serialNumber
// here, both byte arrays, would still compile and exchange their values.
class MeterInfoPrivate
{
public:
    QString name;
    QByteArray model;
    QByteArray serialNumber;
    QString connection;
    int channelType = 0;
};

} // namespace Internal

MeterInfo::MeterInfo()
    : d(new Internal::MeterInfoPrivate)
{ }

MeterInfo::MeterInfo(QString const &name, QByteArray const &model, QByteArray const &serialNumber,
                     QString const &connection, int channelType)
    : d(new Internal::MeterInfoPrivate { name, model, serialNumber, connection, channelType })
{ }

MeterInfo::MeterInfo(MeterInfo const &other)
    : d(new Internal::MeterInfoPrivate(*other.d))
{ }

MeterInfo &MeterInfo::operator=(MeterInfo const &other)
{
    if (this != &other)
        *d = *other.d;
    return *this;
}

MeterInfo::~MeterInfo() = default;

QString MeterInfo::name() const
{
    return d->name;
}

QByteArray MeterInfo::model() const
{
    return d->model;
}

QByteArray MeterInfo::serialNumber() const
{
    return d->serialNumber;
}

QString MeterInfo::connection() const
{
    return d->connection;
}

int MeterInfo::channelType() const
{
    return d->channelType;
}

bool MeterInfo::operator!=(MeterInfo other) const
{
    // All five fields count, so the same meter reached on another connection, or under another
    // name, compares unequal.
    return d->name != other.d->name || d->model != other.d->model
        || d->serialNumber != other.d->serialNumber || d->connection != other.d->connection
        || d->channelType != other.d->channelType;
}

bool MeterInfo::operator==(MeterInfo other) const
{
    return !(*this != other);
}

QVariant &operator<<(QVariant &variant, MeterInfo const &info)
{
    QMap<QString, QVariant> map;
    map.insert(QStringLiteral("Name"), info.name());
    map.insert(QStringLiteral("Model"), info.model());
    map.insert(QStringLiteral("SerialNumber"), info.serialNumber());
    map.insert(QStringLiteral("Connection"), info.connection());
    map.insert(QStringLiteral("ChannelType"), info.channelType());
    variant = map;
    return variant;
}

QVariant const &operator>>(QVariant const &variant, MeterInfo &info)
{
    // A variant that cannot become a map gives an empty one, and the result is then a record with
    // empty fields.
    QMap<QString, QVariant> const map = variant.toMap();
    auto text = [&map](char const *key) {
        QVariant const value = map.value(QLatin1String(key));
        return value.canConvert<QString>() ? value.toString() : QString();
    };
    auto bytes = [&map](char const *key) {
        QVariant const value = map.value(QLatin1String(key));
        return value.canConvert<QByteArray>() ? value.toByteArray() : QByteArray();
    };
    bool ok = false;
    // An absent key or a text such as "abc" clears ok, and the channel type becomes 0.
    int channelType = map.value(QStringLiteral("ChannelType")).toInt(&ok);
    if (!ok)
        channelType = 0;
    // The record is replaced whole; no field of its former value survives a key that was absent.
    info = MeterInfo(text("Name"), bytes("Model"), bytes("SerialNumber"), text("Connection"),
                     channelType);
    return variant;
}

QDataStream &operator<<(QDataStream &stream, MeterInfo const &info)
{
    QVariant variant;
    variant << info;
    return stream << variant;
}

QDataStream &operator>>(QDataStream &stream, MeterInfo &info)
{
    QVariant variant;
    stream >> variant;
    variant >> info;
    return stream;
}

} // namespace Application
