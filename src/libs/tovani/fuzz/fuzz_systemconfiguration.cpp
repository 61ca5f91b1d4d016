// Feeds outside bytes to the control-unit image as the meter hands it over
// (`KVSystemConfiguration::setData`), into a record that held a good image
// before. The first byte chooses how the rest is shaped: cut or padded to
// the 256 bytes of an image (bit 0), framed with the size word 256 and the
// end marker 0xABCD (bit 1), its check words made to match (bit 2).
//
// Checked against the image's layout, worked out here from the bytes:
// an image that is not framed is refused, flags the record empty and keeps
// its bytes; a framed one is taken (the record no longer empty) and
// accepted, with the changed() signal, exactly when its check words match.
// What the record then hands out is the image with its zero word and check
// words refreshed, and that is always accepted again. The network fields
// read the octets at their offsets, the first octet the most significant;
// the mode code maps 1 to 3, 2 to 1, 3 to 2 and anything else to 0; the
// hardware address is six lower-case hexadecimal pairs joined by colons,
// and setting it to its own text, or an address to its own value, changes
// nothing and says nothing.

#include <tovani/records/kvsystemconfiguration.h>

#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace FuzzSystemConfiguration {

constexpr int ImageSize = Tovani::KVSystemConfiguration::ImageSize;

void check(bool condition)
{
    if (!condition)
        std::abort();
}

unsigned wordAt(QByteArray const &image, int offset)
{
    return quint8(image.at(offset)) | (quint8(image.at(offset + 1)) << 8);
}

unsigned addressAt(QByteArray const &image, int offset)
{
    unsigned value = 0;
    for (int i = 0; i < 4; ++i)
        value = (value << 8) | quint8(image.at(offset + i));
    return value;
}

void setWord(QByteArray &image, int offset, unsigned value)
{
    image[offset] = char(value & 0xFF);
    image[offset + 1] = char(value >> 8);
}

// A good image, as a meter would hold it, that the record starts from.
QByteArray goodImage()
{
    QByteArray image(ImageSize, '\0');
    setWord(image, 0, ImageSize);
    setWord(image, 254, 0xABCD);
    for (int i = 58; i < 115; ++i)
        image[i] = char(i * 7);
    Tovani::KVSystemConfiguration record;
    record.setData(image);
    return record.data();
}

// Counts the record's changed() signals.
struct ChangeCount
{
    explicit ChangeCount(Tovani::KVSystemConfiguration &record)
    {
        QObject::connect(&record, &Tovani::KVSystemConfiguration::changed, [this] { ++count; });
    }
    int count = 0;
};

void checkFields(Tovani::KVSystemConfiguration &record, QByteArray const &image)
{
    check(record.dhcpIPv4Address() == addressAt(image, 58));
    check(record.dhcpSubnetMask() == addressAt(image, 62));
    check(record.dhcpRouter() == addressAt(image, 70));
    check(record.staticIPv4Address() == addressAt(image, 84));
    check(record.staticSubnetMask() == addressAt(image, 88));
    check(record.staticRouter() == addressAt(image, 96));
    check(record.factoryIPv4Address() == addressAt(image, 106));
    check(record.factorySubnetMask() == addressAt(image, 110));
    check(record.isFactoryNetworkSettings()
          == (addressAt(image, 84) == addressAt(image, 106)
              && addressAt(image, 88) == addressAt(image, 110)));
    int const code = quint8(image.at(114));
    int const mode = code == 1 ? 3 : code == 2 ? 1 : code == 3 ? 2 : 0;
    check(int(record.networkMode()) == mode);
    check(record.dataIdentifier() == short(wordAt(image, 4)));
    check(record.dataVersion() == short(wordAt(image, 6)));
    QStringList octets;
    for (int i = 100; i < 106; ++i)
        octets << QStringLiteral("%1").arg(quint8(image.at(i)), 2, 16, QLatin1Char('0'));
    QString const hardware = octets.join(QLatin1Char(':'));
    check(record.hardwareAddress() == hardware);

    ChangeCount changed(record);
    QByteArray const before = record.data();
    record.setHardwareAddress(hardware);
    record.setStaticIPv4Address(record.staticIPv4Address());
    record.setStaticSubnetMask(record.staticSubnetMask());
    record.setStaticRouter(record.staticRouter());
    record.setFactoryIPv4Address(record.factoryIPv4Address());
    record.setFactorySubnetMask(record.factorySubnetMask());
    check(record.data() == before && changed.count == 0);
}

} // namespace FuzzSystemConfiguration

extern "C" int LLVMFuzzerTestOneInput(uint8_t const *data, size_t size)
{
    using namespace FuzzSystemConfiguration;
    if (size == 0)
        return 0;
    int const shape = data[0];
    QByteArray image(reinterpret_cast<char const *>(data + 1), int(size - 1));
    if (shape & 1)
        image = image.leftJustified(ImageSize, '\0', true);
    if ((shape & 2) && image.size() == ImageSize) {
        setWord(image, 0, ImageSize);
        setWord(image, 254, 0xABCD);
    }
    if ((shape & 4) && image.size() == ImageSize) {
        // The check words a meter computes: those the record hands out.
        Tovani::KVSystemConfiguration meter;
        meter.setData(image);
        image.replace(248, 6, meter.data().mid(248, 6));
    }

    static QByteArray const good = goodImage();
    Tovani::KVSystemConfiguration record(good);
    check(!record.isEmpty() && record.data() == good);
    ChangeCount changed(record);
    bool const accepted = record.setData(image);

    bool const framed = image.size() == ImageSize && wordAt(image, 0) == ImageSize
        && wordAt(image, 254) == 0xABCD;
    if (!framed) {
        check(!accepted && record.isEmpty() && record.data() == good && changed.count == 0);
        return 0;
    }
    QByteArray const handed = record.data();
    check(!record.isEmpty());
    check(handed.left(246) == image.left(246) && handed.mid(254) == image.mid(254)
          && wordAt(handed, 246) == 0);
    check(accepted == (handed.mid(248, 6) == image.mid(248, 6)));
    check(changed.count == (accepted ? 1 : 0));
    checkFields(record, handed);

    Tovani::KVSystemConfiguration again;
    check(again.setData(handed) && again.data() == handed);
    return 0;
}
