/*
 * Keeps a firmware package as one image and reads and writes its fields in place. setData()
 * accepts either a complete image or plain firmware bytes, which it wraps in a fresh template; the
 * raw flag remembers which, and data() returns the same form. Changes to version, revision or
 * description leave the stored check words alone, so they should come before setPayload(), which
 * computes the words over the finished image. isValid() compares those words and caches the answer
 * until the next change.
 */
#include "kvfirmwarepackage.h"

#include "firmwarecipher.h"
#include <tovani/images/crc.h>
#include <tovani/images/imagebuffer.h>

namespace Tovani {

namespace Internal {

namespace {

// Words here are 4 bytes: 4 * 31229 = 124,916. The check words lie behind that range, so storing
// them does not alter their own result.
constexpr int CrcWords = 31229; // bytes 0 .. 124,915
constexpr int CrcOffset = 124920;
constexpr int ReservedBeforeCrc = 124918;
constexpr int MarkerOffset = 124926;
constexpr int DescriptionOffset = 172;
constexpr int DescriptionWidth = 42;
constexpr int RevisionOffset = 214;
constexpr int RevisionWidth = 10;
constexpr int MajorOffset = 224;
constexpr int MinorOffset = 226;
constexpr int EncryptedOffset = 228;
constexpr int LengthOffset = 232;

} // namespace

// Holds the image and its state flags. Code that changes the image must also reset crcState, or
// isValid() may return an outdated answer.
class KVFirmwarePackagePrivate
{
public:
    KVFirmwarePackagePrivate()
        : image(KVFirmwarePackage::ImageSize)
    {
        // A new image is all zeros already.
        setTemplateFields();
    }

    void makeTemplate()
    {
        image.clear();
        setTemplateFields();
    }

    void setTemplateFields()
    {
        image.setU32(0, KVFirmwarePackage::ImageSize);
        image.setU16(6, 1022);
        image.setU16(8, 1);
        image.setU16(MarkerOffset, EndMarker);
    }

    void computeCrc(quint16 crc[3]) const
    {
        Crc16Array3(CrcWords, image.field(0, 4 * CrcWords), crc);
    }

    // The stored payload length, bounded by the payload area: an image from
    // a file may claim any length.
    int storedLength() const
    {
        // The comparison is unsigned, so a huge stored length is cut to the payload area and
        // cannot turn negative in the conversion to int.
        return int(qMin<quint32>(image.u32(LengthOffset), KVFirmwarePackage::PayloadArea));
    }

    // Whether the stored check words match the image: computed once over the
    // whole image (some 125 kB) and kept until the image changes.
    bool checkWordsMatch() const
    {
        // The check words are calculated only when the state is unknown; the member is mutable so
        // that this const method can store the answer.
        if (crcState < 0) {
            quint16 crc[3];
            computeCrc(crc);
            crcState = 1;
            for (int i = 0; i < 3; ++i) {
                if (image.u16(CrcOffset + 2 * i) != crc[i])
                    crcState = 0;
            }
        }
        return crcState == 1;
    }

    ImageBuffer image;
    bool empty = true;
    bool raw = true;
    // -1: not known since the last change of the image.
    mutable int crcState = -1;
};

} // namespace Internal

KVFirmwarePackage::KVFirmwarePackage()
    : d(new Internal::KVFirmwarePackagePrivate)
{ }

KVFirmwarePackage::KVFirmwarePackage(QByteArray const &bytes)
    : KVFirmwarePackage()
{
    // Virtual calls in a constructor do not reach a derived class; the qualified name makes that
    // plain.
    KVFirmwarePackage::setData(bytes);
}

// Defaulted here and not in the header because QScopedPointer needs the complete private class to
// delete it.
KVFirmwarePackage::~KVFirmwarePackage() = default;

QByteArray KVFirmwarePackage::data() const
{
    // Raw firmware goes out as it came in, without the header that was built around it.
    if (d->raw)
        return d->image.mid(PayloadOffset, d->storedLength());
    return d->image.bytes();
}

bool KVFirmwarePackage::setData(QByteArray const &bytes)
{
    d->crcState = -1;
    // All three signs of an image must fit: size, leading length and end marker. The check words
    // are left to isValid(), so a damaged image can still be loaded.
    if (bytes.size() == ImageSize && dwordAt(bytes, 0) == quint32(ImageSize)
        && wordAt(bytes, Internal::MarkerOffset) == EndMarker) {
        d->image.assign(bytes);
        d->empty = false;
        d->raw = false;
        return true;
    }
    d->makeTemplate();
    d->empty = true;
    // The old content is gone by now, even if the bytes are refused. An image of 124,928 bytes
    // with a wrong marker ends here, as it is too long to be raw.
    if (bytes.size() > MaximumRawSize)
        return false;
    // An empty array also gets here: it counts as raw firmware of length 0, and isEmpty() is then
    // false.
    d->empty = false;
    d->raw = true;
    d->image.setU16(Internal::EncryptedOffset, 0);
    d->image.setU32(Internal::LengthOffset, quint32(bytes.size()));
    d->image.write(PayloadOffset, bytes);
    return true;
}

bool KVFirmwarePackage::isEmpty() const
{
    return d->empty;
}

QString KVFirmwarePackage::filter() const
{
    return QStringLiteral("Firmware (*.%1)").arg(fileExtension());
}

QString KVFirmwarePackage::fileExtension() const
{
    return QStringLiteral("kvos");
}

int KVFirmwarePackage::majorVersion() const
{
    return d->image.u16(Internal::MajorOffset);
}

void KVFirmwarePackage::setMajorVersion(int version)
{
    d->crcState = -1;
    // Keeps the low 16 bits: 65541 is stored as 5.
    d->image.setU16(Internal::MajorOffset, quint16(version & 0xFFFF));
}

int KVFirmwarePackage::minorVersion() const
{
    return d->image.u16(Internal::MinorOffset);
}

void KVFirmwarePackage::setMinorVersion(int version)
{
    d->crcState = -1;
    d->image.setU16(Internal::MinorOffset, quint16(version & 0xFFFF));
}

QByteArray KVFirmwarePackage::revision() const
{
    return d->image.text(Internal::RevisionOffset, Internal::RevisionWidth).toLatin1();
}

void KVFirmwarePackage::setRevision(QByteArray const &revision)
{
    d->crcState = -1;
    // Text after the first NUL is dropped before storing.
    int const end = revision.indexOf('\0');
    QByteArray const text = end < 0 ? revision : revision.left(end);
    d->image.setText(Internal::RevisionOffset, Internal::RevisionWidth, QString::fromLatin1(text));
}

QString KVFirmwarePackage::description() const
{
    return cutAtNul(d->image.text(Internal::DescriptionOffset, Internal::DescriptionWidth));
}

void KVFirmwarePackage::setDescription(QString const &description)
{
    d->crcState = -1;
    d->image.setText(Internal::DescriptionOffset, Internal::DescriptionWidth, description);
}

int KVFirmwarePackage::size() const
{
    // The length as stored, without the bound that data() and payload() apply.
    return int(d->image.u32(Internal::LengthOffset));
}

bool KVFirmwarePackage::isEncrypted() const
{
    return d->image.u16(Internal::EncryptedOffset) != 0;
}

bool KVFirmwarePackage::isRaw() const
{
    return d->raw;
}

bool KVFirmwarePackage::isValid() const
{
    if (isEmpty())
        return false;
    // Raw firmware carries no check words to compare.
    if (d->raw)
        return true;
    return d->checkWordsMatch();
}

QByteArray KVFirmwarePackage::payload() const
{
    QByteArray const stored = d->image.mid(PayloadOffset, d->storedLength());
    if (!isEncrypted())
        return stored;
    return firmwareCipher(stored, false);
}

bool KVFirmwarePackage::setPayload(QByteArray const &payload, bool encrypt)
{
    QByteArray stored = payload;
    if (encrypt) {
        // The zeros become part of the payload: 20 bytes are stored as 32, and payload() later
        // returns 32.
        if (stored.size() % 16)
            stored.append(QByteArray(16 - stored.size() % 16, '\0'));
        bool ok = false;
        stored = firmwareCipher(stored, true, &ok);
        // Nothing in the package has been touched yet, so a failure leaves it as it was.
        if (!ok)
            return false;
    }
    // The area is 7792 blocks of 16 bytes, so a cut of enciphered data falls between blocks and
    // the rest can still be deciphered.
    stored.truncate(PayloadArea);
    d->raw = false;
    d->image.setU16(Internal::EncryptedOffset, encrypt ? 1 : 0);
    d->image.setU32(Internal::LengthOffset, quint32(stored.size()));
    d->image.write(PayloadOffset, stored);
    quint16 crc[3];
    d->image.setU16(Internal::ReservedBeforeCrc, 0);
    // This must follow the writes of flag, length and payload, because the range covers them.
    d->computeCrc(crc);
    for (int i = 0; i < 3; ++i)
        d->image.setU16(Internal::CrcOffset + 2 * i, crc[i]);
    // The words were just computed from this image, so isValid() need not repeat the work.
    d->crcState = 1;
    return true;
}

} // namespace Tovani
