// Checks outside text as a signed export against the development public
// key: any text, with none, one or several signature blocks, is answered
// yes or no, and an answer of yes is one no other text shares: a text that
// verifies no longer does with a character put before or after it or its
// first character changed.
//
// An input whose first byte is 1 alters the committed signed seed instead
// (after that byte: u16 LE offset into the text the signature covers, then
// the bytes laid over it there): the altered seed verifies exactly when the
// covered text stayed as it was. Only these inputs check a signature of the
// seed: checked with every input, the seed's signature took most of the
// target's time.
//
// The key is found beside the program (keys/development/), which needs the
// application object. Before the first input the committed signed seed must
// verify: a target that lost its key would refuse every input before the
// signature check and test nothing.

#include <crypt/keyfiles.h>
#include <crypt/security.h>

#include <testsupport/fuzzcheck.h>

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

struct Seed
{
    QString key;
    QString text;
    // Where the signature block begins: the text before it is covered.
    int blockStart = 0;
};

Seed setUp()
{
    static int argc = 1;
    static char name[] = "fuzz_exportauth";
    static char *argv[] = { name, nullptr };
    static QCoreApplication application(argc, argv);
    QString const key = Crypt::KeyFiles::readKey(Crypt::KeyFiles::defaultPublicKeyPath());
    QFile file(QStringLiteral(VISTREL_SIGNED_SEED));
    Seed seed;
    seed.key = key;
    seed.text = file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    seed.blockStart = seed.text.indexOf(BeginMarker);
    bool const verified = !key.isEmpty() && seed.blockStart > 0
        && Crypt::Security::authenticateMessage(key, seed.text, BeginMarker, EndMarker);
    if (!verified) {
        std::fprintf(stderr, "fuzz_exportauth: the signed seed %s does not verify with %s\n",
                     VISTREL_SIGNED_SEED, qPrintable(Crypt::KeyFiles::defaultPublicKeyPath()));
        std::abort();
    }
    return seed;
}

bool verifies(QString const &key, QString const &text)
{
    return Crypt::Security::authenticateMessage(key, text, BeginMarker, EndMarker);
}

// A text that verifies, changed at either end or in its first character,
// no longer does.
void checkAltered(QString const &key, QString const &text)
{
    QString changed = text;
    changed[0] = changed.at(0) == QLatin1Char('x') ? QLatin1Char('y') : QLatin1Char('x');
    Testing::fuzzCheck(!verifies(key, QLatin1Char('x') + text), QStringLiteral("put before"));
    Testing::fuzzCheck(!verifies(key, text + QLatin1Char('x')), QStringLiteral("put after"));
    Testing::fuzzCheck(!verifies(key, changed), QStringLiteral("first character changed"));
}

// The seed with the input's bytes laid over the text its signature covers.
void checkSeedAltered(Seed const &seed, QByteArray const &bytes)
{
    if (bytes.size() < 3)
        return;
    int const offset = (quint8(bytes.at(0)) | quint8(bytes.at(1)) << 8) % seed.blockStart;
    QString const patch = QString::fromLatin1(bytes.mid(2, seed.blockStart - offset));
    QString altered = seed.text;
    altered.replace(offset, patch.size(), patch);
    bool const same = altered.left(seed.blockStart) == seed.text.left(seed.blockStart);
    Testing::fuzzCheck(verifies(seed.key, altered) == same,
                       same ? QStringLiteral("the seed as it was no longer verifies")
                            : QStringLiteral("the altered seed verifies"));
}

} // namespace FuzzExportAuth

namespace FuzzExportAuth {
Seed const &keptSeed()
{
    static Seed const seed = setUp();
    return seed;
}
} // namespace FuzzExportAuth

// The seed is verified once, before the first input.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzExportAuth::keptSeed();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(uint8_t const *data, size_t size)
{
    using namespace FuzzExportAuth;
    Seed const &seed = keptSeed();
    QByteArray const bytes(reinterpret_cast<char const *>(data), int(size));
    if (bytes.startsWith('\x01')) {
        checkSeedAltered(seed, bytes.mid(1));
        return 0;
    }
    int const end = bytes.indexOf('\0');
    QString const text = QString::fromUtf8(end < 0 ? bytes : bytes.left(end));
    if (verifies(seed.key, text))
        checkAltered(seed.key, text);
    return 0;
}
