// Reads outside bytes as the firmware key file that the setting
// "Firmware/KeyFile" names. A key file holds two lines of exactly 32
// hexadecimal digits, the key and then the vector, before or between which
// empty lines and lines starting with '#' may stand; only its first 4096
// bytes are looked at. Worked out here from the bytes: the cipher works
// exactly when the file holds such a key, and so does the vector, which is
// then the second line's bytes and otherwise all zeros. With a key,
// deciphering what was enciphered gives the blocks back, and a cipher
// keeps the length of what it was given. Nothing may crash or leak.

#include <tovani/firmware/firmwarecipher.h>

#include <QCoreApplication>
#include <QFile>
#include <QList>
#include <QSettings>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace FuzzFirmwareKey {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

bool isHexLine(QByteArray const &line)
{
    if (line.size() != 32)
        return false;
    for (char c : line) {
        bool const digit
            = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        if (!digit)
            return false;
    }
    return true;
}

// The vector the file holds; empty when it holds no key.
QByteArray vectorOf(QByteArray const &file)
{
    QList<QByteArray> lines;
    for (QByteArray const &line : file.left(4096).split('\n')) {
        QByteArray const text = line.trimmed();
        if (text.isEmpty() || text.startsWith('#'))
            continue;
        lines.append(text);
        if (lines.size() == 2)
            break;
    }
    if (lines.size() < 2 || !isHexLine(lines.at(0)) || !isHexLine(lines.at(1)))
        return QByteArray();
    return QByteArray::fromHex(lines.at(1));
}

QString setUp()
{
    static int argc = 1;
    static char name[] = "fuzz_firmwarekey";
    static char *argv[] = { name, nullptr };
    static QCoreApplication application(argc, argv);
    static QTemporaryDir folder;
    QCoreApplication::setOrganizationName(QStringLiteral("Brenvale"));
    QCoreApplication::setApplicationName(QStringLiteral("fuzz_firmwarekey"));
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder.path());
    QString const path = folder.filePath(QStringLiteral("firmware.key"));
    QSettings().setValue(QStringLiteral("Firmware/KeyFile"), path);
    check(Tovani::firmwareKeyPath() == path);
    return path;
}

// Made once, before the first input.
QString const &keyPath()
{
    static QString const path = setUp();
    return path;
}

} // namespace FuzzFirmwareKey

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzFirmwareKey::keyPath();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(uint8_t const *data, size_t size)
{
    using namespace FuzzFirmwareKey;
    QString const &path = keyPath();
    QByteArray const contents(reinterpret_cast<char const *>(data), int(size));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(contents);
    }
    QByteArray const vector = vectorOf(contents);
    bool const keyed = !vector.isEmpty();

    unsigned char iv[16];
    bool const generated = Tovani::AESGenerateIV(iv, 1);
    check(generated == keyed);
    check(QByteArray(reinterpret_cast<char const *>(iv), 16)
          == (keyed ? vector : QByteArray(16, '\0')));

    // The blocks come from the input, so that a key meets many of them.
    QByteArray const blocks = contents.leftJustified(32, '\x5a', true);
    bool enciphered = false;
    QByteArray const cipher = Tovani::firmwareCipher(blocks, true, &enciphered);
    check(enciphered == keyed);
    if (!keyed) {
        check(cipher.isEmpty());
        return 0;
    }
    check(cipher.size() == blocks.size());
    bool deciphered = false;
    check(Tovani::firmwareCipher(cipher, false, &deciphered) == blocks && deciphered);
    QByteArray const partial = contents.left(21);
    check(Tovani::firmwareCipher(partial, true).size() == partial.size());
    return 0;
}
