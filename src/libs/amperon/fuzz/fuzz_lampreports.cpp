// Streams of input reports into the lamp link's dispatcher: each report is a
// length byte (0-15) followed by that many bytes. Nothing may read past a
// report, and the state must stay within its types.
#include <amperon/internal/ollampprivate.h>
#include <amperon/ollamp.h>

#include <QByteArray>
#include <QCoreApplication>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const *data, size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_lampreports";
    static char *argv[] = { name, nullptr };
    static QCoreApplication app(argc, argv);
    static AMPERON::OLLamp lamp("OL-400C");
    AMPERON::Internal::OLLampPrivate *link = lamp.link();
    size_t offset = 0;
    while (offset < size) {
        size_t const length = data[offset++] & 0x0f;
        size_t const take = length < size - offset ? length : size - offset;
        // A copy of exactly the report, so a read past it is caught.
        QByteArray const report(reinterpret_cast<char const *>(data + offset), int(take));
        link->handleReadyRead(report);
        offset += take;
    }
    if (link->saveState().size() != 256 || link->rangeUnits() > 7)
        std::abort();
    (void)link->lampReading(1);
    (void)link->monitorValue();
    for (int i = 0; i < 4; ++i)
        (void)link->userCalibrationName(i);
    return 0;
}
