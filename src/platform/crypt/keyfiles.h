#pragma once

#include <QString>

namespace Crypt {

// Where the signing keys live. The paths are settings ("Signing/PrivateKeyFile"
// and "Signing/PublicKeyFile"); without them the development pair shipped
// beside the programs is used.
class KeyFiles
{
public:
    static QString privateKeyPath();
    static QString publicKeyPath();
    static QString defaultPrivateKeyPath();
    static QString defaultPublicKeyPath();

    // The key file's text; empty when it cannot be read, with the reason
    // in *reason.
    static QString readKey(QString const &path, QString *reason = nullptr);
    static QString privateKey() { return readKey(privateKeyPath()); }
    static QString publicKey() { return readKey(publicKeyPath()); }
};

} // namespace Crypt
