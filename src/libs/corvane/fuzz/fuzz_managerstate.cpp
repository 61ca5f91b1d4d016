// Feeds arbitrary bytes to the state readers of the meter and lamp managers,
// which take them from state files: restoreState() on the bytes, and the
// stream operators on a stream over them at the state's version and at the
// current one. The bytes are also taken as a whole state file, as the
// programs read them through the checked reader: "metermanager.data" into
// the meter manager, "lightsourcemanager.data" into the light-source
// manager.
//
// A state that is taken comes back unchanged: what the manager saves, a
// fresh one takes and saves the same (for the meter manager with the same
// recent meters and the same permission of the virtual meter); a state
// that is refused leaves the manager as it was. The lamp manager's state
// holds no keys: whatever it takes, it saves as an empty map. What a stream
// gave a manager, the manager writes into a stream of the same version, and
// a fresh one reads that back the same.

#include <core/statefile.h>
#include <corvane/devices/lampmanager.h>
#include <corvane/devices/metermanager.h>
#include <corvane/libraries/lightsourcemanager.h>

#include <testsupport/fuzzcheck.h>

#include <QDataStream>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace FuzzManagerState {

using namespace Application;

bool sameMeters(MeterManager const &one, MeterManager const &other)
{
    return one.saveState() == other.saveState() && one.recentMeters() == other.recentMeters()
        && one.allowVirtualMeter() == other.allowVirtualMeter();
}

// The state bytes into a fresh manager: taken whole and saved the same by
// another fresh one, or refused with nothing changed.
template<typename Manager, typename Same> void checkRestore(QByteArray const &bytes, Same same)
{
    Manager manager;
    QByteArray const before = manager.saveState();
    if (!manager.restoreState(bytes)) {
        Testing::fuzzCheck(manager.saveState() == before);
        return;
    }
    Manager copy;
    Testing::fuzzCheck(copy.restoreState(manager.saveState()) && same(copy, manager));
}

// The bytes as a stream of the given version: what a manager read from it
// writes back at that version and reads again the same.
template<typename Manager, typename Same>
void checkStream(QByteArray const &bytes, int version, Same same)
{
    QDataStream stream(bytes);
    stream.setVersion(version);
    Manager streamed;
    stream >> streamed;
    if (stream.status() != QDataStream::Ok)
        return;
    QByteArray written;
    {
        QDataStream out(&written, QIODevice::WriteOnly);
        out.setVersion(version);
        out << streamed;
    }
    QDataStream in(written);
    in.setVersion(version);
    Manager again;
    in >> again;
    Testing::fuzzCheck(in.status() == QDataStream::Ok && same(again, streamed));
}

} // namespace FuzzManagerState

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace FuzzManagerState;
    QByteArray const bytes(reinterpret_cast<char const *>(data), int(size));
    auto const sameLamps = [](LampManager const &one, LampManager const &other) {
        return one.saveState() == other.saveState();
    };

    checkRestore<MeterManager>(bytes, sameMeters);
    for (int version : { int(QDataStream::Qt_4_8), int(QDataStream::Qt_5_15) })
        checkStream<MeterManager>(bytes, version, sameMeters);

    checkRestore<LampManager>(bytes, sameLamps);
    LampManager lamps;
    QByteArray const empty = lamps.saveState();
    Testing::fuzzCheck(empty.size() == 9);
    lamps.restoreState(bytes);
    Testing::fuzzCheck(lamps.saveState() == empty);
    checkStream<LampManager>(bytes, QDataStream::Qt_4_8, sameLamps);

    QByteArray state;
    if (Core::StateFile::parse(bytes, 0xF9388A7E, &state) == Core::StateFile::Read)
        checkRestore<MeterManager>(state, sameMeters);
    if (Core::StateFile::parse(bytes, 0xA5536CA0, &state) == Core::StateFile::Read) {
        checkRestore<LightSourceManager>(
            state, [](LightSourceManager const &one, LightSourceManager const &other) {
                return one.saveState() == other.saveState();
            });
    }
    return 0;
}
