// Readings per second through an open meter (measure, then read the values)
// against the simulated meter on loopback with no measuring delay, beside the
// same number of raw message round trips on the same channel; and a full
// firmware package upgrade through the meter's upgrade beside the same
// exchanges sent as raw messages.
#include "../benchsupport.h"

#include <kvsimulator.h>
#include <tovani/firmware/kvfirmwarepackage.h>
#include <tovani/firmware/kvupgrade.h>
#include <tovani/kvcolorimeter.h>
#include <tovani/records/kvreading.h>

#include <meter/binarymessage.h>
#include <meter/tcpchannel.h>

#include <spectrane/colorimetry/tristimulus.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

namespace {

// A package image of the largest payload, as a firmware file.
QString writePackage(QTemporaryDir const &dir)
{
    QByteArray image(Tovani::KVFirmwarePackage::ImageSize, '\0');
    KVImages::setU32(image, 0, quint32(image.size()));
    KVImages::setU16(image, 6, 1022);
    KVImages::setU16(image, 8, 1);
    // The offset is a fixed number, not derived from ImageSize, and must stay inside the image if
    // that size changes.
    KVImages::setU16(image, 124926, 0xABCD);
    Tovani::KVFirmwarePackage package(image);
    QByteArray payload(Tovani::KVFirmwarePackage::PayloadArea, '\0');
    // The pattern fills the whole payload area and is cut to one byte: i = 9 gives 279 + 1 = 280,
    // stored as 24. The i / 7 term shifts it slowly, so that it is not a plain repeat of 256
    // bytes.
    for (int i = 0; i < payload.size(); ++i)
        payload[i] = char(i * 31 + i / 7);
    package.setPayload(payload, false);
    QString const path = dir.filePath(QStringLiteral("firmware.kvos"));
    // Closed on return, so the whole image is on disk before the caller hands the path to the
    // upgrade.
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(package.data());
    return path;
}

// The payload is taken by value because data() needs a buffer it may write to; the caller's array
// stays untouched. An empty payload is sent as a null pointer with length 0.
bool exchange(Meter::IChannel::ChannelPtr const &channel, short code, QByteArray payload,
              int replyLength, int readWait)
{
    Meter::BinaryMessage message(code, payload.isEmpty() ? nullptr : payload.data(), payload.size(),
                                 nullptr, replyLength, readWait, 10);
    return message.run(channel, 3);
}

// The upgrade's exchanges for a package image of `pages` pages, sent as raw
// messages: signature record read and written, pages written and stored,
// signature written, pages compared, firmware saved, boot directive written.
void rawUpgrade(Meter::IChannel::ChannelPtr const &channel, QByteArray const &image, int pages)
{
    QByteArray const signatures = KVImages::firmwareSignatures();
    QByteArray const index(2, '\0');
    // The length is given because the second byte is zero; without it the array would end before
    // that byte and hold only one.
    QByteArray const one("\x01\x00", 2);
    exchange(channel, 0x1D40, QByteArray(), 1024, 5000);
    exchange(channel, 0x1C40, signatures, 2, 5000);
    exchange(channel, 0x1D40, QByteArray(), 1024, 5000);
    QByteArray page(5120, '\0');
    KVImages::setU16(page, 0, 5120);
    KVImages::setU16(page, 4, 1018);
    KVImages::setU16(page, 6, 1);
    KVImages::setU16(page, 5118, 0xABCD);
    for (int i = 0; i < pages; ++i) {
        // The last page may be short: 12000 bytes give 5000, 5000 and 2000. The page count must
        // not exceed what the image fills, since a fourth page there would get a count of -3000.
        int const count = qMin(5000, image.size() - 5000 * i);
        // Replacing as many bytes as are put in keeps the page at 5120 bytes, so the fixed offsets
        // 5008 and 5118 stay right. After a short page the previous page's bytes remain behind the
        // new ones, and the count at 5008 tells how many belong to this page.
        page.replace(8, count, image.mid(5000 * i, count));
        KVImages::setU16(page, 5008, quint16(count));
        // Sealed anew on each pass, after the data and the count, because both have changed.
        KVImages::sealFirmwareRecord(page);
        QByteArray selected(2, '\0');
        KVImages::setU16(selected, 0, quint16(i));
        exchange(channel, 0x1840, page, 2, 5000);
        exchange(channel, 0x1740, selected, 0, 5000);
        exchange(channel, 0x1A40, one, 2, 5000);
    }
    exchange(channel, 0x1C40, signatures, 2, 5000);
    // The second round selects each page again and reads back a full 5120-byte record. The replies
    // are dropped, as only the cost of the exchanges matters here.
    for (int i = 0; i < pages; ++i) {
        QByteArray selected(2, '\0');
        KVImages::setU16(selected, 0, quint16(i));
        exchange(channel, 0x1740, selected, 0, 5000);
        exchange(channel, 0x1B40, one, 2, 5000);
        exchange(channel, 0x1940, QByteArray(), 5120, 5000);
    }
    exchange(channel, 0x1F40, one, 2, 10000);
    QByteArray boot(1024, '\0');
    // As in the page record, the first field holds the record's own length.
    KVImages::setU16(boot, 0, 1024);
    KVImages::setU16(boot, 4, 1021);
    KVImages::setU16(boot, 1020, 0xABCD);
    KVImages::sealFirmwareRecord(boot);
    exchange(channel, 0x1640, boot, 2, 10000);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    KVImages::Meter description;
    description.asyncMeasurement = false; // measure (29) and colour record (20): two round trips
    KVSimulator simulator(description);
    if (!simulator.listenTcp())
        return 1;

    Tovani::KVColorimeter meter("KV-510");
    // The port is asked for only after listenTcp has succeeded. The meter and the raw messages
    // share this one channel, so both sides of each comparison use the same connection.
    Meter::IChannel::ChannelPtr channel
        = Meter::TcpChannel::create(QStringLiteral("127.0.0.1"), simulator.port());
    meter.setChannel(channel);
    if (!meter.open())
        return 2;

    double sum = 0;
    double const readingNs = Bench::nsPerCall(
        [&] {
            meter.measure();
            // A missing reading, or one of another type, adds 0 to the sum instead of stopping the
            // run.
            auto const *reading = dynamic_cast<Tovani::KVReading const *>(meter.reading().data());
            sum += reading ? reading->tristimulus(Spectrane::ColorMatchingFunctionType(0)).Y()
                           : 0.0;
        },
        1.0);
    Bench::keep(sum);

    double const rawNs = Bench::nsPerCall(
        [&] {
            Meter::BinaryMessage measure(29, 0, 2, 5000, 10);
            measure.run(channel, 1);
            Meter::BinaryMessage record(20, 0, 1280, 5000, 10);
            record.run(channel, 1);
            Bench::keep(record.readBuffer().size());
        },
        1.0);

    Bench::report("open meter: measure + reading values", readingNs, "two raw round trips (29, 20)",
                  rawNs);
    std::printf("readings per second: %.0f   raw pairs per second: %.0f\n", 1e9 / readingNs,
                1e9 / rawNs);

    QTemporaryDir dir;
    QSharedPointer<Tovani::KVUpgrade> const upgrade
        = meter.upgrade().dynamicCast<Tovani::KVUpgrade>();
    upgrade->setPath(writePackage(dir));
    // Taken from the package the upgrade has loaded, so the raw messages carry the same bytes.
    QByteArray const image = upgrade->package()->data();
    bool upgraded = true;
    // The upgrade call stands on the left of && on purpose: with the flag first, one failure would
    // short-circuit the later calls and time nothing.
    double const upgradeNs
        = Bench::nsPerCall([&] { upgraded = upgrade->upgrade() && upgraded; }, 2.0);
    // 25 pages of 5000 bytes carry up to 125000 bytes. The number has to follow the image size for
    // the raw exchanges to match the upgrade's work.
    double const rawUpgradeNs = Bench::nsPerCall([&] { rawUpgrade(channel, image, 25); }, 2.0);
    if (!upgraded) {
        std::printf("upgrade failed: %s\n", qPrintable(upgrade->errorString()));
        return 3;
    }
    Bench::report("full package upgrade (25 pages)", upgradeNs, "same exchanges as raw messages",
                  rawUpgradeNs);
    meter.close();
    return 0;
}
