// Reads outside bytes as a colour-filter text file. The first byte picks the
// file's suffix ("txt" converts the values, the others keep them); a filter
// that is read is written back and read again. Nothing may be freed twice,
// read out of bounds or take memory or time out of proportion to the input.

#include <corvane/colorfilter.h>

#include <QBuffer>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const *data, size_t size)
{
    using namespace Application;
    if (size == 0)
        return 0;
    static char const *const suffixes[] = { "txt", "VAR", "FIX", "TAR" };
    QString const path = QStringLiteral("/filters/input.") + QLatin1String(suffixes[data[0] % 4]);
    QBuffer buffer;
    buffer.setData(reinterpret_cast<char const *>(data + 1), int(size - 1));
    ColorFilterPtr const filter = ColorFilter::fromFile(&buffer, path);
    if (!filter)
        return 0;
    filter->spectrum().sum();
    QBuffer written;
    if (ColorFilter::toFile(filter, &written))
        ColorFilter::fromFile(&written, QStringLiteral("/filters/written.VAR"));
    return 0;
}
