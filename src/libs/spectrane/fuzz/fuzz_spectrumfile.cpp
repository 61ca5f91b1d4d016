// Feeds arbitrary bytes to the spectrum text reader, then uses what it read
// the way the views do: statistics, resampling, integration, writing back.

#include <spectrane/interpolation.h>
#include <spectrane/spectrum.h>
#include <spectrane/tristimulus.h>

#include <QBuffer>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const *data, size_t size)
{
    QBuffer buffer;
    buffer.setData(reinterpret_cast<char const *>(data), int(size));
    QString name;
    Spectrane::Spectrum const s = Spectrane::Spectrum::fromFile(&buffer, name);
    if (!s.isValid() || s.length() > 100000)
        return 0;
    Spectrane::Tristimulus const t = s.tristimulus(Spectrane::CIE1931_2Degree);
    (void)t.CCT();
    (void)Spectrane::Interpolation::linear(s, 380, 780, 5);
    (void)Spectrane::Interpolation::lagrange5(s, 380, 780, 1);
    (void)s.integral();
    QBuffer out;
    Spectrane::Spectrum::toFile(s, &out, name, Spectrane::Spectrum::Readable);
    return 0;
}
