// Feeds arbitrary bytes to the state readers of the meter and lamp managers,
// which take them from state files: restoreState() on the bytes, and the
// stream operators on a stream over them at the state's version and at the
// current one. A state that is taken must come back unchanged through
// saveState(). The bytes are also taken as a whole state file, as the
// programs read them through the checked reader: "metermanager.data" into
// the meter manager, "lightsourcemanager.data" into the light-source
// manager.

#include <core/statefile.h>
#include <corvane/lampmanager.h>
#include <corvane/lightsourcemanager.h>
#include <corvane/metermanager.h>

#include <QDataStream>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray const bytes(reinterpret_cast<char const *>(data), int(size));

    Application::MeterManager meters;
    if (meters.restoreState(bytes)) {
        Application::MeterManager copy;
        if (!copy.restoreState(meters.saveState()) || copy.recentMeters() != meters.recentMeters()
            || copy.allowVirtualMeter() != meters.allowVirtualMeter())
            abort();
    }
    for (int version : { int(QDataStream::Qt_4_8), int(QDataStream::Qt_5_15) }) {
        QDataStream stream(bytes);
        stream.setVersion(version);
        Application::MeterManager streamed;
        stream >> streamed;
    }

    Application::LampManager lamps;
    lamps.restoreState(bytes);
    QDataStream stream(bytes);
    stream.setVersion(QDataStream::Qt_4_8);
    stream >> lamps;

    QByteArray state;
    if (Core::StateFile::parse(bytes, 0xF9388A7E, &state) == Core::StateFile::Read) {
        Application::MeterManager fromFile;
        fromFile.restoreState(state);
    }
    if (Core::StateFile::parse(bytes, 0xA5536CA0, &state) == Core::StateFile::Read) {
        Application::LightSourceManager sources;
        if (sources.restoreState(state)) {
            Application::LightSourceManager copy;
            if (!copy.restoreState(sources.saveState()))
                abort();
        }
    }
    return 0;
}
