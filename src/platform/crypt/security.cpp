#include "security.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <QCryptographicHash>

#include <memory>
#include <mutex>

namespace Crypt {

namespace {

struct PkeyFree
{
    void operator()(EVP_PKEY *key) const { EVP_PKEY_free(key); }
};
struct BioFree
{
    void operator()(BIO *bio) const { BIO_free(bio); }
};
struct MdCtxFree
{
    void operator()(EVP_MD_CTX *ctx) const { EVP_MD_CTX_free(ctx); }
};
using PkeyPtr = std::unique_ptr<EVP_PKEY, PkeyFree>;
using BioPtr = std::unique_ptr<BIO, BioFree>;
using MdCtxPtr = std::unique_ptr<EVP_MD_CTX, MdCtxFree>;

// Never ask for a pass phrase on a terminal: an encrypted key just fails.
int noPassphrase(char *, int, int, void *)
{
    return -1;
}

PkeyPtr parseKey(QByteArray const &bytes, bool privateKey)
{
    BioPtr bio(BIO_new_mem_buf(bytes.constData(), bytes.size()));
    if (!bio)
        return nullptr;
    PkeyPtr key(privateKey ? PEM_read_bio_PrivateKey(bio.get(), nullptr, noPassphrase, nullptr)
                           : PEM_read_bio_PUBKEY(bio.get(), nullptr, noPassphrase, nullptr));
    if (key && EVP_PKEY_base_id(key.get()) != EVP_PKEY_RSA)
        return nullptr;
    return key;
}

// The last key of each kind read, by the digest of its text. Reading a PEM
// text costs far more than a signature with the key (each read looks the
// decoders up afresh), and exports are signed and verified one after
// another with the same key; a text that differs, as a changed key file
// gives, is read afresh.
struct KeyCache
{
    std::mutex mutex;
    QByteArray digest[2];
    EVP_PKEY *key[2] = { nullptr, nullptr };
};

PkeyPtr readKey(QString const &pem, bool privateKey)
{
    QByteArray const bytes = pem.toUtf8();
    if (bytes.isEmpty())
        return nullptr;
    static KeyCache &cache = *new KeyCache;
    QByteArray const digest = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
    int const kind = privateKey ? 1 : 0;
    {
        std::lock_guard<std::mutex> locker(cache.mutex);
        if (cache.key[kind] && cache.digest[kind] == digest
            && EVP_PKEY_up_ref(cache.key[kind]) == 1)
            return PkeyPtr(cache.key[kind]);
    }
    PkeyPtr key = parseKey(bytes, privateKey);
    if (key && EVP_PKEY_up_ref(key.get()) == 1) {
        std::lock_guard<std::mutex> locker(cache.mutex);
        EVP_PKEY_free(cache.key[kind]);
        cache.key[kind] = key.get();
        cache.digest[kind] = digest;
    }
    return key;
}

QByteArray sign(EVP_PKEY *key, QByteArray const &data)
{
    MdCtxPtr ctx(EVP_MD_CTX_new());
    size_t length = 0;
    if (!ctx || EVP_DigestSignInit(ctx.get(), nullptr, EVP_sha256(), nullptr, key) != 1
        || EVP_DigestSign(ctx.get(), nullptr, &length,
                          reinterpret_cast<unsigned char const *>(data.constData()),
                          size_t(data.size()))
            != 1)
        return QByteArray();
    QByteArray signature(int(length), Qt::Uninitialized);
    if (EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char *>(signature.data()), &length,
                       reinterpret_cast<unsigned char const *>(data.constData()),
                       size_t(data.size()))
        != 1)
        return QByteArray();
    signature.resize(int(length));
    return signature;
}

bool verify(EVP_PKEY *key, QByteArray const &data, QByteArray const &signature)
{
    MdCtxPtr ctx(EVP_MD_CTX_new());
    return ctx && EVP_DigestVerifyInit(ctx.get(), nullptr, EVP_sha256(), nullptr, key) == 1
        && EVP_DigestVerify(
               ctx.get(), reinterpret_cast<unsigned char const *>(signature.constData()),
               size_t(signature.size()), reinterpret_cast<unsigned char const *>(data.constData()),
               size_t(data.size()))
        == 1;
}

// Index of `marker` where it begins a line, from `from` on; -1 when absent.
int lineIndexOf(QString const &text, QString const &marker, int from)
{
    for (int at = text.indexOf(marker, from); at >= 0; at = text.indexOf(marker, at + 1)) {
        if (at == 0 || text.at(at - 1) == QLatin1Char('\n'))
            return at;
    }
    return -1;
}

} // namespace

QString Security::secureMessage(QString const &key, QString text, QString beginMarker,
                                QString endMarker, int mode)
{
    if (mode != SignatureMode || beginMarker.isEmpty() || endMarker.isEmpty())
        return QString();
    PkeyPtr privateKey = readKey(key, true);
    if (!privateKey)
        return QString();
    if (!text.isEmpty() && !text.endsWith(QLatin1Char('\n')))
        text += QLatin1Char('\n');
    QByteArray const data = text.toUtf8();
    QByteArray const signature = sign(privateKey.get(), data);
    // A damaged key file can still parse (a changed prime or exponent) and
    // then signs with a signature that nothing verifies: a signed text that
    // its own key does not authenticate is no signed text.
    if (signature.isEmpty() || !verify(privateKey.get(), data, signature))
        return QString();

    QString block = beginMarker + QLatin1Char('\n');
    QByteArray const encoded = signature.toBase64();
    for (int at = 0; at < encoded.size(); at += 64)
        block += QString::fromLatin1(encoded.mid(at, 64)) + QLatin1Char('\n');
    block += endMarker + QLatin1Char('\n');
    return text + block;
}

bool Security::authenticateMessage(QString const &publicKey, QString text, QString beginMarker,
                                   QString endMarker)
{
    if (beginMarker.isEmpty() || endMarker.isEmpty())
        return false;
    int const begin = lineIndexOf(text, beginMarker, 0);
    if (begin < 0 || lineIndexOf(text, beginMarker, begin + 1) >= 0)
        return false;
    int const end = lineIndexOf(text, endMarker, begin + beginMarker.size());
    if (end < 0)
        return false;
    int blockEnd = end + endMarker.size();
    if (blockEnd < text.size() && text.at(blockEnd) == QLatin1Char('\n'))
        ++blockEnd;

    QString const encoded = text.mid(begin + beginMarker.size(), end - begin - beginMarker.size())
                                .simplified()
                                .remove(QLatin1Char(' '));
    auto const decoded = QByteArray::fromBase64Encoding(encoded.toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.isEmpty())
        return false;

    PkeyPtr key = readKey(publicKey, false);
    if (!key)
        return false;
    QString const signedText = text.left(begin) + text.mid(blockEnd);
    return verify(key.get(), signedText.toUtf8(), decoded.decoded);
}

} // namespace Crypt
