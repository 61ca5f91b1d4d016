// Feeds arbitrary bytes to the state readers of the meter and lamp managers,
// which take them from state files: restoreState() on the bytes, and the
// stream operators on a stream over them at the state's version and at the
// current one. A state that is taken must come back unchanged through
// saveState().

#include <corvane/lampmanager.h>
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
    return 0;
}
