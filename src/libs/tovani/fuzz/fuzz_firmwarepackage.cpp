// Loads arbitrary bytes as a firmware file: as they come (raw firmware or
// refused) and framed as a package image, sealed or not, plain or with an
// enciphered payload. Every accessor runs; nothing may crash, and a package
// that reports itself valid must give back what was stored in it.

#include <tovani/firmware/kvfirmwarepackage.h>
#include <tovani/images/crc.h>
#include <tovani/records/firmwarerecords.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QtEndian>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace FuzzFirmwarePackage {

using Tovani::KVFirmwarePackage;

constexpr int ImageSize = KVFirmwarePackage::ImageSize;

// The input laid into a package image: header fields, text fields and
// payload come from the input, size word and end marker are right, and the
// check words are computed when `seal` is set.
QByteArray packageImage(QByteArray const &input, bool seal)
{
    // One allocation: each input makes two images of 125 kB.
    QByteArray image(ImageSize, '\0');
    std::memcpy(image.data(), input.constData(), size_t(qMin(input.size(), ImageSize)));
    qToLittleEndian(quint32(ImageSize), image.data());
    qToLittleEndian(quint16(0xABCD), image.data() + 124926);
    if (seal) {
        quint16 crc[3];
        Crc16Array3(31229, image.constData(), crc);
        for (int i = 0; i < 3; ++i)
            qToLittleEndian(crc[i], image.data() + 124920 + 2 * i);
    }
    return image;
}

void exercise(KVFirmwarePackage &package)
{
    (void)package.isEmpty();
    (void)package.isRaw();
    (void)package.isEncrypted();
    (void)package.majorVersion();
    (void)package.minorVersion();
    (void)package.revision();
    (void)package.description();
    (void)package.size();
    QByteArray const data = package.data();
    (void)Tovani::coveredFirmware(data);
    QByteArray const payload = package.payload();
    if (package.isValid() && !package.isEncrypted() && !package.isRaw()
        && payload != data.mid(KVFirmwarePackage::PayloadOffset, payload.size()))
        std::abort();
}

} // namespace FuzzFirmwarePackage

extern "C" int LLVMFuzzerTestOneInput(uint8_t const *data, size_t size)
{
    using namespace FuzzFirmwarePackage;
    // The development key lies beside the program, which an application
    // object finds.
    static int argc = 1;
    static char name[] = "fuzz_firmwarepackage";
    static char *argv[] = { name, nullptr };
    static QCoreApplication const application(argc, argv);

    QByteArray const input(reinterpret_cast<char const *>(data),
                           int(qMin<size_t>(size, size_t(ImageSize) + 16)));
    quint8 const mode = input.isEmpty() ? 0 : quint8(input.at(0));

    // Inputs are short (4096 bytes by default): with bit 3 of the first byte
    // the file is the input laid into an image of exactly the package's
    // size, sealed with bit 4, so that loading takes the image path too.
    QByteArray const file = (mode & 8) ? packageImage(input, mode & 16) : input;
    KVFirmwarePackage raw;
    bool const image = file.size() == ImageSize
        && qFromLittleEndian<quint32>(file.constData()) == quint32(ImageSize)
        && qFromLittleEndian<quint16>(file.constData() + 124926) == 0xABCD;
    if (raw.setData(file) != (image || file.size() <= KVFirmwarePackage::MaximumRawSize))
        std::abort();
    if ((mode & 8) && (raw.isRaw() || ((mode & 16) && !raw.isValid())))
        std::abort();
    exercise(raw);

    KVFirmwarePackage framed(packageImage(input, mode & 1));
    if (framed.isEmpty() || framed.isRaw() || ((mode & 1) && !framed.isValid()))
        std::abort();
    exercise(framed);

    // A payload stored (and enciphered) comes back with its zero padding.
    if (mode & 2) {
        QByteArray const payload = input.mid(1, 4096);
        bool const encrypt = mode & 4;
        if (!framed.setPayload(payload, encrypt) || !framed.isValid())
            std::abort();
        QByteArray const back = framed.payload();
        if (back.left(payload.size()) != payload)
            std::abort();
        KVFirmwarePackage reloaded(framed.data());
        if (!reloaded.isValid() || reloaded.payload() != back)
            std::abort();
        framed.setRevision(input.left(12));
        framed.setDescription(QString::fromLatin1(input.left(60)));
        framed.setMajorVersion(int(mode) << 9);
    }
    return 0;
}
