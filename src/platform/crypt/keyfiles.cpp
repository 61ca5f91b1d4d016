#include "keyfiles.h"

#include <QCoreApplication>
#include <QFile>
#include <QSettings>

namespace Crypt {

namespace {

QString developmentKey(char const *name)
{
    return QCoreApplication::applicationDirPath() + QLatin1String("/keys/development/")
        + QLatin1String(name);
}

QString settingOr(char const *key, QString const &fallback)
{
    QSettings settings;
    QString const value = settings.value(QLatin1String(key)).toString();
    return value.isEmpty() ? fallback : value;
}

} // namespace

QString KeyFiles::defaultPrivateKeyPath()
{
    return developmentKey("rsapriv.pem");
}

QString KeyFiles::defaultPublicKeyPath()
{
    return developmentKey("rsapub.pem");
}

QString KeyFiles::privateKeyPath()
{
    return settingOr("Signing/PrivateKeyFile", defaultPrivateKeyPath());
}

QString KeyFiles::publicKeyPath()
{
    return settingOr("Signing/PublicKeyFile", defaultPublicKeyPath());
}

QString KeyFiles::readKey(QString const &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    // A PEM key is a few kilobytes; anything large is not a key.
    return QString::fromUtf8(file.read(64 * 1024));
}

} // namespace Crypt
