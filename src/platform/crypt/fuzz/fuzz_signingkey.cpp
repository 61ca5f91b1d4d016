// Reads outside bytes as the PEM key files that the signing settings name
// ("Signing/PrivateKeyFile", "Signing/PublicKeyFile"): the first byte picks
// which, the rest is the file. Each key is also read here with OpenSSL on
// its own, and the results must agree with it:
// - a text signed with the private key verifies with that key's own public
//   part, so nothing signed is ever faked, and it is the text followed by
//   one signature block;
// - a text signed with the development key authenticates with the public
//   key exactly when the file holds that same RSA key.
// Nothing may crash, leak or hang on a damaged or hostile key.

#include <crypt/keyfiles.h>
#include <crypt/security.h>

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <testsupport/fuzzcheck.h>

#include <QCoreApplication>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace FuzzSigningKey {

QString const BeginMarker = QStringLiteral("-----BEGIN SIGNATURE-----");
QString const EndMarker = QStringLiteral("-----END SIGNATURE-----");
QString const Text = QStringLiteral("Measurement,x,y\n1,0.3127,0.3290\n");

struct PkeyFree
{
    void operator()(EVP_PKEY *key) const { EVP_PKEY_free(key); }
};
struct BioFree
{
    void operator()(BIO *bio) const { BIO_free(bio); }
};
using PkeyPtr = std::unique_ptr<EVP_PKEY, PkeyFree>;
using BioPtr = std::unique_ptr<BIO, BioFree>;

int noPassphrase(char *, int, int, void *)
{
    return -1;
}

PkeyPtr parse(QString const &pem, bool privateKey)
{
    QByteArray const bytes = pem.toUtf8();
    BioPtr bio(BIO_new_mem_buf(bytes.constData(), bytes.size()));
    if (!bio)
        return nullptr;
    return PkeyPtr(privateKey ? PEM_read_bio_PrivateKey(bio.get(), nullptr, noPassphrase, nullptr)
                              : PEM_read_bio_PUBKEY(bio.get(), nullptr, noPassphrase, nullptr));
}

// The public part of a key as PEM text.
QString publicPart(EVP_PKEY *key)
{
    BioPtr bio(BIO_new(BIO_s_mem()));
    if (!bio || PEM_write_bio_PUBKEY(bio.get(), key) != 1)
        return QString();
    char *data = nullptr;
    long const size = BIO_get_mem_data(bio.get(), &data);
    return QString::fromUtf8(data, int(size));
}

struct Setup
{
    QString privatePath;
    QString publicPath;
    PkeyPtr development;
    QString signedText;
};

Setup *makeSetup()
{
    static int argc = 1;
    static char name[] = "fuzz_signingkey";
    static char *argv[] = { name, nullptr };
    static QCoreApplication application(argc, argv);
    static QTemporaryDir folder;
    QCoreApplication::setOrganizationName(QStringLiteral("Brenvale"));
    QCoreApplication::setApplicationName(QStringLiteral("fuzz_signingkey"));
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder.path());
    auto *setup = new Setup;
    setup->privatePath = folder.filePath(QStringLiteral("private.pem"));
    setup->publicPath = folder.filePath(QStringLiteral("public.pem"));
    QSettings settings;
    settings.setValue(QStringLiteral("Signing/PrivateKeyFile"), setup->privatePath);
    settings.setValue(QStringLiteral("Signing/PublicKeyFile"), setup->publicPath);
    // A text signed with the development key, which a public key file must
    // verify exactly when it holds that key.
    QString const privateKey = Crypt::KeyFiles::readKey(Crypt::KeyFiles::defaultPrivateKeyPath());
    setup->development = parse(privateKey, true);
    setup->signedText = Crypt::Security::secureMessage(privateKey, Text, BeginMarker, EndMarker,
                                                       Crypt::Security::SignatureMode);
    if (!setup->development || setup->signedText.isEmpty()
        || Crypt::KeyFiles::privateKeyPath() != setup->privatePath
        || Crypt::KeyFiles::publicKeyPath() != setup->publicPath) {
        std::fprintf(stderr, "fuzz_signingkey: no development key beside the program\n");
        std::abort();
    }
    return setup;
}

// Made once, before the first input; kept for the life of the process.
Setup &setup()
{
    static Setup &instance = *makeSetup();
    return instance;
}

void write(QString const &path, QByteArray const &contents)
{
    QFile file(path);
    Testing::fuzzCheck(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(contents);
}

} // namespace FuzzSigningKey

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzSigningKey::setup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(uint8_t const *data, size_t size)
{
    using namespace FuzzSigningKey;
    Setup &state = setup();
    if (size == 0)
        return 0;
    QByteArray const contents(reinterpret_cast<char const *>(data + 1), int(size - 1));
    if (data[0] & 1) {
        write(state.publicPath, contents);
        QString const key = Crypt::KeyFiles::publicKey();
        PkeyPtr const parsed = parse(key, false);
        bool const same = parsed && EVP_PKEY_base_id(parsed.get()) == EVP_PKEY_RSA
            && EVP_PKEY_eq(parsed.get(), state.development.get()) == 1;
        Testing::fuzzCheck(
            Crypt::Security::authenticateMessage(key, state.signedText, BeginMarker, EndMarker)
            == same);
        return 0;
    }
    write(state.privatePath, contents);
    QString const key = Crypt::KeyFiles::privateKey();
    QString const signedText = Crypt::Security::secureMessage(key, Text, BeginMarker, EndMarker,
                                                              Crypt::Security::SignatureMode);
    if (signedText.isNull())
        return 0;
    PkeyPtr const parsed = parse(key, true);
    Testing::fuzzCheck(parsed != nullptr);
    Testing::fuzzCheck(signedText.startsWith(Text) && signedText.count(BeginMarker) == 1
                       && signedText.endsWith(EndMarker + QLatin1Char('\n')));
    Testing::fuzzCheck(Crypt::Security::authenticateMessage(publicPart(parsed.get()), signedText,
                                                            BeginMarker, EndMarker));
    return 0;
}
