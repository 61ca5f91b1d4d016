// The hardware serial number of the remote unit (tool command 100) read,
// programmed or compared through the meter's hardware tunnel, on an open
// meter whose replies come from the input: the meter's side echoes the test
// pattern of the interface test and answers the serial-number requests with
// its serial number, and each attempt of each exchange is answered so or
// otherwise, as the input says (scriptedmeter.h).
//
// Whatever the replies (the driver takes those framed as the tunnel's reply
// must be, whatever made them): an operation first sends the interface
// test (sub-command 1 with the test pattern, nothing else) and then, only
// when the echo matched, its own sub-command alone (the caller's bytes are
// never sent); it succeeds exactly when its error text is empty; on success
// the caller's bytes are the six the meter's last reply held at offset 68,
// on failure they are left as they were and the error text is the meter's
// last status. An interface test that fails or whose echo differs ends the
// operation (the latter with "Pre-Calibration not supported by instrument
// firmware"); a serial-number exchange that fails ends it with the
// operation's own text. A command other than 100 sends nothing and fails
// without a text. An operation whose every reply was the unit's own
// succeeds with the unit's serial number.
//
// Input: u8 the operation (bits 0-1: read, write, compare, or a command
// other than 100), six bytes of the meter's serial number, then the replies
// (scriptedmeter.h).

#include "scriptedmeter.h"

#include <testsupport/fuzzcheck.h>

#include <tovani/commands/kvtools.h>

#include <kvimages.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace FuzzHardwareSerial {

using namespace FuzzScriptedMeter;

constexpr short Tunnel = 0x0E40;
constexpr int TunnelSize = 256;

// The request of a sub-command as the tunnel carries it: the sub-command at
// 8 and, for the interface test, the pattern 1, 2, 3, 4 (u16), -1 .. -4
// (i32), 10.0 .. 40.0 (float) and 100 .. 400 (u32); every other byte zero.
QByteArray expectedRequest(quint16 subCommand)
{
    QByteArray request(TunnelSize, '\0');
    KVImages::setU16(request, 8, subCommand);
    if (subCommand == 1) {
        for (int i = 0; i < 4; ++i) {
            KVImages::setU16(request, 12 + 2 * i, quint16(i + 1));
            KVImages::setU32(request, 20 + 4 * i, quint32(-(i + 1)));
            KVImages::setF32(request, 36 + 4 * i, 10.0f * float(i + 1));
            KVImages::setU32(request, 52 + 4 * i, quint32(100 * (i + 1)));
        }
    }
    return request;
}

float f32(QByteArray const &bytes, int offset)
{
    quint32 const bits = KVImages::u32(bytes, offset);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

enum class Echo { Matches, Differs, Unknown };

// The echo of the test pattern against the pattern sent: the words equal,
// each float pair a (echo), b (sent) within |(1 + a) - (1 + b)| x 100000 <=
// min(|1 + a|, |1 + b|). A pair that lies within rounding of that bound
// decides nothing.
Echo echoOf(QByteArray const &reply, QByteArray const &sent)
{
    Echo echo = Echo::Matches;
    for (int i = 0; i < 4; ++i) {
        if (KVImages::u16(reply, 12 + 2 * i) != KVImages::u16(sent, 12 + 2 * i)
            || KVImages::u32(reply, 20 + 4 * i) != KVImages::u32(sent, 20 + 4 * i)
            || KVImages::u32(reply, 52 + 4 * i) != KVImages::u32(sent, 52 + 4 * i))
            return Echo::Differs;
        double const a = 1.0 + double(f32(reply, 36 + 4 * i));
        double const b = 1.0 + double(f32(sent, 36 + 4 * i));
        if (!std::isfinite(a) || !std::isfinite(b))
            return Echo::Differs;
        double const left = std::fabs(a - b) * 100000.0;
        double const right = std::min(std::fabs(a), std::fabs(b));
        if (std::fabs(left - right) <= 1e-3 * right)
            echo = Echo::Unknown;
        else if (left > right)
            return Echo::Differs;
    }
    return echo;
}

struct Setup
{
    Setup()
    {
        static int argc = 1;
        static char name[] = "fuzz_hardwareserial";
        static char *argv[] = { name, nullptr };
        application.reset(new QCoreApplication(argc, argv));
        rig.reset(new Rig);
    }

    std::unique_ptr<QCoreApplication> application;
    std::unique_ptr<Rig> rig;
};

Setup &setup()
{
    // Kept for the life of the process: the meter's channel thread and the
    // simulated meter's stay up between inputs.
    static Setup &instance = *new Setup;
    return instance;
}

// The exchanges of one operation of sub-command `sub`, as the meter saw
// them, against what the operation reported.
void checkOperation(QList<Attempt> const &attempts, quint16 sub, bool done, QByteArray const &given,
                    QByteArray const &serial, QString const &error, QString const &status)
{
    static char const *const failureTexts[]
        = { "Error reading hardware serial number", "Error writing hardware serial number",
            "Error comparing hardware serial number" };
    QList<Attempt> test;
    QList<Attempt> own;
    for (Attempt const &attempt : attempts) {
        Testing::fuzzCheck(attempt.code == Tunnel);
        quint16 const sent = KVImages::u16(attempt.request, 8);
        Testing::fuzzCheck(attempt.request == expectedRequest(sent) && (sent == 1 || sent == sub));
        // The interface test comes first, the operation's own request after.
        Testing::fuzzCheck(sent == 1 ? own.isEmpty() : !test.isEmpty());
        (sent == 1 ? test : own).append(attempt);
    }
    Testing::fuzzCheck(!test.isEmpty() && test.size() <= 3 && own.size() <= 3);
    Testing::fuzzCheck(done == error.isEmpty());
    if (done) {
        Testing::fuzzCheck(!own.isEmpty() && own.last().taken);
        Testing::fuzzCheck(serial == own.last().delivered.mid(68, 6));
    } else {
        Testing::fuzzCheck(serial == given && error == status);
    }
    // An exchange ends at the first reply the driver takes; one whose
    // replies it took none of failed.
    Attempt const &lastTest = test.last();
    if (!lastTest.taken) {
        Testing::fuzzCheck(!done && own.isEmpty());
        return;
    }
    Echo const echo = echoOf(lastTest.delivered, expectedRequest(1));
    if (echo == Echo::Differs) {
        Testing::fuzzCheck(
            !done && own.isEmpty()
            && error == QStringLiteral("Pre-Calibration not supported by instrument firmware"));
        return;
    }
    if (echo == Echo::Matches)
        Testing::fuzzCheck(!own.isEmpty());
    if (own.isEmpty())
        return;
    Testing::fuzzCheck(
        own.last().taken ? done : !done && error == QString::fromLatin1(failureTexts[sub - 2]));
}

} // namespace FuzzHardwareSerial

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzHardwareSerial::setup();
    return 0;
}

namespace FuzzHardwareSerial {

void runInput(Rig &rig, uint8_t const *data, size_t size)
{
    Testing::FuzzInput input(data, size);
    int const choice = qMax(input.byte(), 0);
    int const operation = choice & 3;
    QByteArray meterSerial = input.bytes(6);
    meterSerial.append(QByteArray(6 - meterSerial.size(), '\0'));

    rig.channel->script(&input, [&meterSerial](short code, QByteArray const &request, bool taken) {
        QByteArray reply(TunnelSize, '\0');
        if (code != Tunnel)
            return reply;
        quint16 const sub = KVImages::u16(request, 8);
        if (sub == 1)
            return request;
        // Programming gives the unit its next number, which its reply holds;
        // the unit keeps it when the driver took the reply.
        QByteArray unit = meterSerial;
        if (sub == 3)
            unit[5] = char(unit.at(5) + 1);
        if (taken)
            meterSerial = unit;
        reply.replace(68, 6, unit);
        return reply;
    });
    Tovani::KVTools &tools = *rig.meter;
    QByteArray const given = QByteArray("given bytes").left(choice >> 4);
    QByteArray serial = given;
    int const command = operation == 3 ? 100 + 1 + (choice >> 2) : 100;
    bool const done = operation == 1 ? tools.write(command, serial)
        : operation == 2             ? tools.execute(command, serial)
                                     : tools.read(command, serial);
    QList<Attempt> const attempts = rig.channel->attempts();
    rig.channel->unscript();

    Testing::fuzzCheck(!rig.meter->isBusy());
    if (operation == 3) {
        Testing::fuzzCheck(!done && tools.error().isEmpty() && attempts.isEmpty()
                           && serial == given);
        return;
    }
    checkOperation(attempts, quint16(operation + 2), done, given, serial, tools.error(),
                   rig.meter->lastStatus().toString());
    // A unit that answers as it does gives its serial number.
    if (answeredAsTheMeterDoes(attempts))
        Testing::fuzzCheck(done && serial == meterSerial, tools.error());
}

} // namespace FuzzHardwareSerial

extern "C" int LLVMFuzzerTestOneInput(uint8_t const *data, size_t size)
{
    using namespace FuzzHardwareSerial;
    Rig &rig = *setup().rig;
    runInput(rig, data, size);
    // The meter is open again before the input ends, and what the meter
    // posted (its reports travel through queued signals) is delivered: what
    // an input let go, the open makes anew within the same input.
    Testing::fuzzCheck(rig.reopen());
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
