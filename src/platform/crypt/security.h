#pragma once

#include <QString>

namespace Crypt {

// Signs texts and verifies signed texts. The signature is RSA with SHA-256
// over the text outside the signature block, Base64-encoded between a line
// holding the begin marker and a line holding the end marker.
class Security
{
public:
    enum Mode { SignatureMode = 1 };

    // The text (ending in a newline) followed by its signature block. `key` is
    // an RSA private key in PEM text. A null string when the key is empty or
    // unusable or the mode is unknown: nothing signed is ever faked.
    static QString secureMessage(QString const &key, QString text, QString beginMarker,
                                 QString endMarker, int mode);

    // True only when `text` holds exactly one signature block and it verifies
    // against `publicKey` (PEM text) for the text around the block.
    static bool authenticateMessage(QString const &publicKey, QString text, QString beginMarker,
                                    QString endMarker);
};

} // namespace Crypt
