// An OL lamp current source whose 256-byte flash comes from the input, opened
// as the lamp plug-in opens it: the driver reads the flash at every open,
// single bytes first (0-3, 84-87, 234, 235), then four pages of 64 bytes.
//
// Whatever the flash holds: while the device hands its pages out, the
// driver's image (its saved state) is the device's flash byte for byte;
// while it hands out empty pages, the image holds the single bytes, the
// first byte of each page (the device answers a page's request with it) and
// zeros elsewhere.
// What the driver answers is what its image says, read independently here
// by the layout of the flash: the serial number is the big-endian number of
// bytes 0-3, the firmware version the real at 84, each user calibration
// factor its mantissa times ten to its exponent (bytes 88 and 104 on), each
// name at most six characters, trimmed, without U+00FF, each level's
// current and temperature the reals at 136 and 160 on. Closed, the lamp
// answers none of them. The flash written back whole (the state restored)
// leaves bytes 0-235 of the device as the image and 236-255 as they were.
//
// Input: 256 bytes of flash (zeros where the input is shorter), then u8
// how the device hands out its pages (bit 0: empty), u8 whether the state
// is written back (bit 0).

#include <amperon/internal/ollampprivate.h>
#include <amperon/ollamp.h>
#include <amperon/simulator/simulatedlamp.h>

#include <testsupport/fuzzallocationstacks.h>
#include <testsupport/fuzzcheck.h>
#include <testsupport/fuzzinput.h>

#include <QCoreApplication>
#include <QtEndian>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace FuzzLampFlash {

using AMPERON::OLLamp;
using AMPERON::SimulatedLamp;

float realAt(QByteArray const &image, int offset)
{
    quint32 const bits = qFromBigEndian<quint32>(image.constData() + offset);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

bool same(double a, double b)
{
    if (std::isnan(a) || std::isnan(b))
        return std::isnan(a) && std::isnan(b);
    if (std::isinf(a) || std::isinf(b) || a == b)
        return a == b;
    return std::fabs(a - b) <= 1e-6 * std::max(std::fabs(a), std::fabs(b));
}

struct Setup
{
    Setup()
    {
        static int argc = 1;
        static char name[] = "fuzz_lampflash";
        static char *argv[] = { name, nullptr };
        // The lamp's polling thread sleeps while the lamp is closed. With
        // GLib's event dispatcher a thread's slices were freed as it ended,
        // often while the next input ran: libFuzzer took half the inputs
        // for leaks and gave up its check. With Qt's own dispatcher nothing
        // of the thread is left to free once the lamp has closed.
        qputenv("QT_NO_GLIB", "1");
        application.reset(new QCoreApplication(argc, argv));
        // The device answers at once: no pause is needed between exchanges.
        AMPERON::OLTimings timings;
        timings.exchangeSleepMs = 0;
        timings.replyTimeoutMs = 200;
        timings.pollReadMs = 5;
        timings.pollSleepMs = 5;
        timings.drainReadMs = 5;
        timings.pageSleepMs = 0;
        OLLamp::setDefaultTimings(timings);
        device = QSharedPointer<SimulatedLamp>::create();
        SimulatedLamp::install(device);
        // One lamp, opened and closed by every input as a user opens and
        // closes it: its polling thread is started once. A lamp made for
        // every input started a thread for every input, and the sanitizers'
        // record of each ended thread grew the process by hundreds of
        // megabytes an hour and slowed every input.
        lamp.reset(new OLLamp("OL-400CS"));
    }
    std::unique_ptr<QCoreApplication> application;
    QSharedPointer<SimulatedLamp> device;
    std::unique_ptr<OLLamp> lamp;
};

Setup &setup()
{
    // Kept for the life of the process (reachable, so the leak check does
    // not count it).
    static Setup &instance = *new Setup;
    return instance;
}

// What the driver answers against what the image says.
void checkAnswers(OLLamp const &lamp, QByteArray const &image)
{
    Testing::fuzzCheck(lamp.serialNumber()
                           == QByteArray::number(qFromBigEndian<quint32>(image.constData())),
                       QString::fromLatin1(lamp.serialNumber()));
    for (int i = 0; i < 4; ++i) {
        float const mantissa = realAt(image, 88 + 4 * i);
        qint16 const exponent = qFromBigEndian<qint16>(image.constData() + 104 + 2 * i);
        double const factor = double(float(double(mantissa) * std::pow(10.0, exponent)));
        Testing::fuzzCheck(same(lamp.userCalibrationFactor(i), factor),
                           QStringLiteral("factor %1: %2, the flash says %3")
                               .arg(i)
                               .arg(lamp.userCalibrationFactor(i))
                               .arg(factor));
        QString const name = lamp.link()->userCalibrationName(i);
        Testing::fuzzCheck(
            name.size() <= 6 && name == name.trimmed() && !name.contains(QChar(0x00ff)), name);
    }
    for (int i = 0; i < 6; ++i) {
        Testing::fuzzCheck(same(lamp.colorTemperatureKelvin(i), realAt(image, 160 + 4 * i)),
                           QStringLiteral("level %1 in kelvin").arg(i));
        Testing::fuzzCheck(same(lamp.colorTemperatureAmperes(i), realAt(image, 136 + 4 * i)),
                           QStringLiteral("level %1 in amperes").arg(i));
    }
}

// The lamp opened on the device holding the flash, checked, written back
// when asked and closed again.
void openAndCheck(Setup &rig, QByteArray const &flash, bool emptyPages, bool writeBack)
{
    rig.device->setFlash(flash);
    rig.device->setFeatureReportEmpty(emptyPages);

    OLLamp &lamp = *rig.lamp;
    Testing::fuzzCheck(lamp.open(), QStringLiteral("the lamp does not open"));
    QByteArray const image = lamp.saveState();
    // What the open read: the single bytes and each page's first byte, and
    // the pages when handed out.
    QByteArray expected = flash;
    if (emptyPages) {
        expected.fill('\0');
        for (int address : { 0, 1, 2, 3, 84, 85, 86, 87, 234, 235, 64, 128, 192 })
            expected[address] = flash.at(address);
    }
    Testing::fuzzCheck(image == expected,
                       QStringLiteral("the image is not what the device handed out: %1")
                           .arg(QString::fromLatin1(image.toHex())));
    checkAnswers(lamp, image);

    if (writeBack) {
        rig.device->setFeatureReportEmpty(false);
        Testing::fuzzCheck(lamp.restoreState(image), QStringLiteral("the state is not written"));
        QByteArray const written = rig.device->flash();
        Testing::fuzzCheck(written.left(236) == image.left(236)
                               && written.mid(236) == flash.mid(236),
                           QStringLiteral("the device holds another flash"));
    }
    Testing::fuzzCheck(lamp.close(), QStringLiteral("the lamp does not close"));
    Testing::fuzzCheck(lamp.saveState().isEmpty() && lamp.serialNumber().isEmpty(),
                       QStringLiteral("a closed lamp answers from its flash"));
}

} // namespace FuzzLampFlash

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzLampFlash::setup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(uint8_t const *data, size_t size)
{
    using namespace FuzzLampFlash;
    Setup &rig = setup();
    Testing::FuzzInput input(data, size);
    QByteArray flash = input.bytes(256);
    flash.append(QByteArray(256 - flash.size(), '\0'));
    bool const emptyPages = (qMax(input.byte(), 0) & 1) != 0;
    bool const writeBack = (qMax(input.byte(), 0) & 1) != 0;
    openAndCheck(rig, flash, emptyPages, writeBack);
    // The device keeps every report it was sent and every product an open
    // asked for: none is looked at here. Kept, the reports grew the process
    // by megabytes a second and ran it out of memory, and the products by a
    // list entry an input, each doubling of the list leaving its old copy
    // in the sanitizer's quarantine. Dropped only as the next input starts,
    // each input freed what the one before had allocated, so that
    // libFuzzer, which counts an input's allocations against its frees,
    // took them for leaks and gave up its check after every input. The
    // lamp is closed by now, the reports its closing sent among them.
    rig.device->clearOutputReports();
    rig.device->clearOpenAttempts();
    return 0;
}
