// The check a lamp state file passes before it goes into a lamp: the first
// 256 bytes are the image, anything after them the checksum text.
#include <lumentor/lampstatefile.h>

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const *data, size_t size)
{
    QByteArray const bytes(reinterpret_cast<char const *>(data), int(size));
    QString error;
    bool const plain = Lumentor::LampStateFile::checkImage(bytes, "4242", nullptr, &error);
    if (plain && bytes.size() != Lumentor::LampStateFile::ImageSize)
        std::abort();
    if (!plain && error.isEmpty())
        std::abort();
    QByteArray const image = bytes.left(Lumentor::LampStateFile::ImageSize);
    QByteArray const sum = bytes.mid(Lumentor::LampStateFile::ImageSize);
    bool const summed = Lumentor::LampStateFile::checkImage(image, "4242", &sum, &error);
    if (summed && sum.trimmed().toLower() != Lumentor::LampStateFile::checksum(image))
        std::abort();
    return 0;
}
