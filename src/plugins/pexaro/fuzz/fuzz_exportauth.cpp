// Checks outside text as a signed export against the development public
// key: any text, with none, one or several signature blocks, is answered
// yes or no.
//
// The key is found beside the program (keys/development/), which needs the
// application object. Before the first input the committed signed seed must
// verify: a target that lost its key would refuse every input before the
// signature check and test nothing.

#include <crypt/keyfiles.h>
#include <crypt/security.h>

#include <QCoreApplication>
#include <QFile>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace FuzzExportAuth {

QString const BeginMarker = QStringLiteral("-----BEGIN SIGNATURE-----");
QString const EndMarker = QStringLiteral("-----END SIGNATURE-----");

QString setUp()
{
    static int argc = 1;
    static char name[] = "fuzz_exportauth";
    static char *argv[] = { name, nullptr };
    static QCoreApplication application(argc, argv);
    QString const key = Crypt::KeyFiles::readKey(Crypt::KeyFiles::defaultPublicKeyPath());
    QFile seed(QStringLiteral(VISTREL_SIGNED_SEED));
    bool const verified = !key.isEmpty() && seed.open(QIODevice::ReadOnly)
        && Crypt::Security::authenticateMessage(key, QString::fromUtf8(seed.readAll()), BeginMarker,
                                                EndMarker);
    if (!verified) {
        std::fprintf(stderr, "fuzz_exportauth: the signed seed %s does not verify with %s\n",
                     VISTREL_SIGNED_SEED, qPrintable(Crypt::KeyFiles::defaultPublicKeyPath()));
        std::abort();
    }
    return key;
}

} // namespace FuzzExportAuth

extern "C" int LLVMFuzzerTestOneInput(uint8_t const *data, size_t size)
{
    using namespace FuzzExportAuth;
    static QString const key = setUp();
    QByteArray const bytes(reinterpret_cast<char const *>(data), int(size));
    int const end = bytes.indexOf('\0');
    QString const text = QString::fromUtf8(end < 0 ? bytes : bytes.left(end));
    Crypt::Security::authenticateMessage(key, text, BeginMarker, EndMarker);
    return 0;
}
