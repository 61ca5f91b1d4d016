// Checks outside text as a signed export against the development public
// key: any text, with none, one or several signature blocks, is answered
// yes or no.

#include <crypt/keyfiles.h>
#include <crypt/security.h>

#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const *data, size_t size)
{
    static QString const key = Crypt::KeyFiles::readKey(Crypt::KeyFiles::defaultPublicKeyPath());
    QByteArray const bytes(reinterpret_cast<char const *>(data), int(size));
    int const end = bytes.indexOf('\0');
    QString const text = QString::fromUtf8(end < 0 ? bytes : bytes.left(end));
    Crypt::Security::authenticateMessage(key, text, QStringLiteral("-----BEGIN SIGNATURE-----"),
                                         QStringLiteral("-----END SIGNATURE-----"));
    return 0;
}
