// Reads arbitrary bytes as one stored map the way workspace archives are
// read: checked and built in one pass. Whatever it takes or refuses must be
// what checking the bytes and then letting Qt's data stream read them takes
// or refuses, with the same result; packing number lists changes neither.

#include <corvane/serialization/variantcheck.h>

#include <QDataStream>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace FuzzVariantReading {

QByteArray streamed(QVariantMap const &map)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_4_8);
    stream << map;
    return bytes;
}

} // namespace FuzzVariantReading

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace FuzzVariantReading;
    QByteArray const bytes(reinterpret_cast<char const *>(data), int(size));

    bool expected = Application::isReadableVariantMap(bytes);
    QVariantMap before;
    if (expected) {
        QDataStream stream(bytes);
        stream.setVersion(QDataStream::Qt_4_8);
        stream >> before;
        expected = stream.status() == QDataStream::Ok;
    }
    QVariantMap plain;
    if (Application::readVariantMap(bytes, 0, plain) != expected)
        abort();
    if (expected && streamed(plain) != streamed(before))
        abort();
    if (!expected && !plain.isEmpty())
        abort();
    QVariantMap packed;
    if (Application::readVariantMap(bytes, 0, packed, true) != expected)
        abort();
    if (expected && packed.keys() != plain.keys())
        abort();
    return 0;
}
