// Feeds arbitrary bytes to the colour-matching-function reader and integrates
// a spectrum with whatever function it accepts.

#include <spectrane/colormatchingfunction.h>
#include <spectrane/spectrum.h>
#include <spectrane/tristimulus.h>

#include <QBuffer>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const *data, size_t size)
{
    QBuffer buffer;
    buffer.setData(reinterpret_cast<char const *>(data), int(size));
    bool ok = false;
    auto cmf = QSharedPointer<Spectrane::ColorMatchingFunction>::create(
        Spectrane::ColorMatchingFunction::fromFile(&buffer, QStringLiteral("fuzz"),
                                                   QLatin1Char(','), &ok));
    if (!ok || !cmf->isValid() || cmf->X().length() > 100000)
        return 0;
    Spectrane::Spectrum const flat(380, 780, 5, 1.0);
    (void)flat.tristimulus(cmf).CIExy();
    return 0;
}
