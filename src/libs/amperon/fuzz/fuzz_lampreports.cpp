// Streams of input reports into the lamp link's dispatcher: each report is a
// length byte (0-15) followed by that many bytes. Nothing may read past a
// report, and what the link keeps is what the reports said, as a model of
// the device's input reports (kept beside the link across inputs) works it
// out:
// - report 1 (at least 8 bytes): byte 1 bit 4 is status bit 0 (auto
//   update), bit 3 bit 1 (auto range), bit 7 bit 2 (lamp on), bits 0-2 bits
//   11-13 (range), bit 5 bit 14 (direct scale); bytes 2-3, 4-5 and 6-7 the
//   monitor, lamp current and lamp voltage words (unsigned, little-endian);
// - report 2 (at least 4 bytes): byte 3 into the flash image at the address
//   of byte 1, unless it is 255;
// - reports 5 and 6 (at least 2 bytes): the setup value of the type in byte
//   1, a signed little-endian integer of the type's width after it (types
//   of a real value and values the report cuts short are not followed);
// - report 8 (at least 8 bytes): bytes 1-2 the display value;
// - report 9 (at least 8 bytes): byte 1 bits 0-7 are status bits 3-10.
// The readings follow from the words: the monitor value is the monitor word
// times 0.001 with direct scale, else times 0.0001; the lamp reading of
// index 0 is the monitor word times 0.001 with direct scale, else times
// 0.001 x 0.0001 / 10^range.

#include <amperon/internal/ollampprivate.h>
#include <amperon/ollamp.h>

#include <testsupport/fuzzcheck.h>

#include <QByteArray>
#include <QCoreApplication>

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace FuzzLampReports {

// The bytes a setup value of the type takes: 0 for a type without one, -1
// for a real value (not followed).
int setupWidth(int type)
{
    switch (type) {
    case 1:
    case 2:
    case 4:
    case 5:
    case 7:
    case 9:
    case 10:
    case 11:
    case 12:
        return 1;
    case 6:
    case 8:
    case 13:
    case 15:
        return 2;
    case 3:
    case 254:
        return 4;
    case 14:
    case 16:
    case 17:
    case 18:
        return -1;
    default:
        return 0;
    }
}

quint16 word(QByteArray const &report, int offset)
{
    return quint16(quint8(report.at(offset)) | quint8(report.at(offset + 1)) << 8);
}

struct Model
{
    quint32 status = 0;
    quint16 display = 0;
    quint16 monitor = 0;
    quint16 current = 0;
    quint16 voltage = 0;
    QByteArray flash;
    std::array<qint64, 256> setup {};
    // Setup values the model follows: those the link held when it began
    // and those set since with a whole integer value.
    std::array<bool, 256> known {};

    explicit Model(AMPERON::Internal::OLLampPrivate const &link)
        : status(link.statusWord())
        , display(link.displayValue())
        , monitor(link.monitorWord())
        , current(link.lampCurrentWord())
        , voltage(link.lampVoltageWord())
        , flash(link.saveState())
    {
        for (int type = 0; type < 256; ++type) {
            setup[size_t(type)] = link.setupValue(type);
            known[size_t(type)] = setupWidth(type) > 0;
        }
    }

    void setBit(int bit, bool on) { status = on ? status | (1u << bit) : status & ~(1u << bit); }

    void take(QByteArray const &report)
    {
        if (report.isEmpty())
            return;
        quint8 const flags = report.size() > 1 ? quint8(report.at(1)) : 0;
        switch (quint8(report.at(0))) {
        case 1:
            if (report.size() < 8)
                return;
            setBit(0, flags & 0x10);
            setBit(1, flags & 0x08);
            setBit(2, flags & 0x80);
            for (int i = 0; i < 3; ++i)
                setBit(11 + i, flags & (1 << i));
            setBit(14, flags & 0x20);
            monitor = word(report, 2);
            current = word(report, 4);
            voltage = word(report, 6);
            return;
        case 2:
            if (report.size() >= 4 && quint8(report.at(1)) != 255)
                flash[quint8(report.at(1))] = report.at(3);
            return;
        case 5:
        case 6: {
            if (report.size() < 2)
                return;
            int const width = setupWidth(flags);
            if (width == 0)
                return;
            if (width < 0 || report.size() < 2 + width) {
                known[flags] = false;
                return;
            }
            quint32 value = 0;
            for (int i = width - 1; i >= 0; --i)
                value = value << 8 | quint8(report.at(2 + i));
            setup[flags] = width == 1 ? qint64(qint8(value))
                : width == 2          ? qint64(qint16(value))
                                      : qint64(qint32(value));
            known[flags] = true;
            return;
        }
        case 8:
            if (report.size() >= 8)
                display = word(report, 1);
            return;
        case 9:
            if (report.size() >= 8) {
                for (int i = 0; i < 8; ++i)
                    setBit(3 + i, flags & (1 << i));
            }
            return;
        default:
            return;
        }
    }
};

bool near(double value, double expected)
{
    return std::fabs(value - expected) <= 1e-12 * std::fabs(expected);
}

} // namespace FuzzLampReports

extern "C" int LLVMFuzzerTestOneInput(uint8_t const *data, size_t size)
{
    using namespace FuzzLampReports;
    static int argc = 1;
    static char name[] = "fuzz_lampreports";
    static char *argv[] = { name, nullptr };
    static QCoreApplication app(argc, argv);
    static AMPERON::OLLamp lamp("OL-400C");
    AMPERON::Internal::OLLampPrivate *link = lamp.link();
    Model model(*link);
    size_t offset = 0;
    while (offset < size) {
        size_t const length = data[offset++] & 0x0f;
        size_t const take = length < size - offset ? length : size - offset;
        // A copy of exactly the report, so a read past it is caught.
        QByteArray const report(reinterpret_cast<char const *>(data + offset), int(take));
        link->handleReadyRead(report);
        model.take(report);
        offset += take;
    }
    Testing::fuzzCheck(link->statusWord() == model.status
                       && link->rangeUnits() == int(model.status >> 11 & 7));
    Testing::fuzzCheck(link->displayValue() == model.display && link->monitorWord() == model.monitor
                       && link->lampCurrentWord() == model.current
                       && link->lampVoltageWord() == model.voltage);
    Testing::fuzzCheck(link->saveState() == model.flash);
    for (int type = 0; type < 256; ++type)
        Testing::fuzzCheck(!model.known[size_t(type)]
                           || link->setupValue(type) == model.setup[size_t(type)]);
    bool const direct = model.status & (1u << 14);
    double const monitor = model.monitor;
    Testing::fuzzCheck(near(link->monitorValue(), monitor * (direct ? 0.001 : 0.0001)));
    int const range = int(model.status >> 11 & 7);
    Testing::fuzzCheck(
        near(link->lampReading(0),
             direct ? monitor * 0.001 : monitor * 0.001 * (0.0001 / std::pow(10.0, range))));
    (void)link->lampReading(1);
    for (int i = 0; i < 4; ++i)
        (void)link->userCalibrationName(i);
    return 0;
}
