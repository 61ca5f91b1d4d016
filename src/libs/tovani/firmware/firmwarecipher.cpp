/*
 * Enciphers and deciphers firmware bytes with a key and vector read from a text file.
 * firmwareKeyPath() picks the file, readKey() parses it, and firmwareCipher() hands the result to
 * OpenSSL. The file is read again on each call, so a changed setting or file takes effect at once
 * and no state is kept between calls. Failures of any step come back as an empty result with the
 * flag false.
 */
#include "firmwarecipher.h"

#include <core/userfile.h>

#include <openssl/evp.h>

#include <QCoreApplication>
#include <QFile>
#include <QSettings>

#include <cctype>
#include <cstring>
#include <memory>

namespace Tovani {

namespace {

// Both arrays start empty, so a default-constructed key is not valid; readKey() returns one on
// failure.
struct FirmwareKey
{
    QByteArray key;
    QByteArray iv;
    bool isValid() const { return key.size() == 16 && iv.size() == 16; }
};

// The 16 bytes of a line of exactly 32 hexadecimal digits; empty for any
// other line (hexadecimal decoding alone would skip a stray character and
// give another key).
QByteArray hexBytes(QByteArray const &text)
{
    if (text.size() != 32)
        return QByteArray();
    for (char c : text) {
        // The cast is needed because isxdigit() is undefined for negative values, which a plain
        // char may hold.
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return QByteArray();
    }
    return QByteArray::fromHex(text);
}

// Two lines of 32 hexadecimal digits: the key, then the vector.
FirmwareKey readKey()
{
    FirmwareKey result;
    // A key file is a few lines; anything large is not one.
    QByteArray contents;
    if (!Core::UserFile::read(firmwareKeyPath(), 4096, &contents))
        return result;
    QList<QByteArray> values;
    for (QByteArray const &line : contents.split('\n')) {
        QByteArray const text = line.trimmed();
        if (text.isEmpty() || text.startsWith('#'))
            continue;
        // A malformed line is kept as an empty entry. Skipping it would move the next line into
        // its place and let a vector be taken as the key.
        values.append(hexBytes(text));
        if (values.size() == 2)
            break;
    }
    if (values.size() == 2 && values.at(0).size() == 16 && values.at(1).size() == 16) {
        result.key = values.at(0);
        result.iv = values.at(1);
    }
    return result;
}

// Frees the context on each return path of firmwareCipher().
struct ContextDeleter
{
    void operator()(EVP_CIPHER_CTX *context) const { EVP_CIPHER_CTX_free(context); }
};

} // namespace

QString defaultFirmwareKeyPath()
{
    return QCoreApplication::applicationDirPath() + QLatin1String("/keys/development/firmware.key");
}

QString firmwareKeyPath()
{
    QString const value = QSettings().value(QStringLiteral("Firmware/KeyFile")).toString();
    return value.isEmpty() ? defaultFirmwareKeyPath() : value;
}

bool AESGenerateIV(unsigned char *iv, int)
{
    // The caller's buffer must have room for 16 bytes, on failure as well.
    FirmwareKey const key = readKey();
    if (!key.isValid()) {
        std::memset(iv, 0, 16);
        return false;
    }
    std::memcpy(iv, key.iv.constData(), 16);
    return true;
}

QByteArray firmwareCipher(QByteArray const &input, bool encipher, bool *ok)
{
    // Cleared first so that each early return reports failure.
    if (ok)
        *ok = false;
    FirmwareKey const key = readKey();
    if (!key.isValid())
        return QByteArray();
    // The key was checked before this, so empty input still fails without a key. With one, the
    // flag alone tells this empty result from an error.
    if (input.isEmpty()) {
        if (ok)
            *ok = true;
        return QByteArray();
    }
    // For 20 input bytes, 12 zeros are added to make 32.
    QByteArray blocks = input;
    if (blocks.size() % 16)
        blocks.append(QByteArray(16 - blocks.size() % 16, '\0'));

    std::unique_ptr<EVP_CIPHER_CTX, ContextDeleter> context(EVP_CIPHER_CTX_new());
    if (!context)
        return QByteArray();
    auto const *keyBytes = reinterpret_cast<unsigned char const *>(key.key.constData());
    auto const *ivBytes = reinterpret_cast<unsigned char const *>(key.iv.constData());
    if (EVP_CipherInit_ex(context.get(), EVP_aes_128_cbc(), nullptr, keyBytes, ivBytes,
                          encipher ? 1 : 0)
            != 1
        || EVP_CIPHER_CTX_set_padding(context.get(), 0) != 1)
        return QByteArray();
    // With padding off, whole blocks in give the same number of bytes out, so the buffer needs no
    // spare block and the final call must add nothing.
    QByteArray output(blocks.size(), '\0');
    int written = 0;
    if (EVP_CipherUpdate(context.get(), reinterpret_cast<unsigned char *>(output.data()), &written,
                         reinterpret_cast<unsigned char const *>(blocks.constData()), blocks.size())
            != 1
        || written != blocks.size())
        return QByteArray();
    int tail = 0;
    if (EVP_CipherFinal_ex(context.get(),
                           reinterpret_cast<unsigned char *>(output.data()) + written, &tail)
            != 1
        || tail != 0)
        return QByteArray();
    if (ok)
        *ok = true;
    // Cutting a partial block after enciphering loses bytes needed to decipher it, which is why
    // setPayload() fills up its data first.
    return output.left(input.size());
}

} // namespace Tovani
