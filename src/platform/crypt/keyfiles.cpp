/*
 * Resolves where the signing keys are stored and loads their text: the private and public path
 * lookups ask the application settings first and fall back to files below the program's own
 * directory.
 */
#include "keyfiles.h"

#include <core/userfile.h>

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
    // An entry that is present but blank counts as unset, so clearing a setting brings the default
    // path back.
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

QString KeyFiles::readKey(QString const &path, QString *reason)
{
    // A PEM key is a few kilobytes; anything large is not a key.
    QByteArray contents;
    if (!Core::UserFile::read(path, 64 * 1024, &contents, reason))
        return QString();
    return QString::fromUtf8(contents);
}

} // namespace Crypt
