// Decodes outside bytes as a dragged colour profile: whatever is accepted
// must be a profile the property and the views can compute with.

#include <pexaro/colorprofiledrop.h>

#include <corvane/metatypes.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const *data, size_t size)
{
    static bool const registered = (Application::registerMetaTypes(), true);
    (void)registered;
    QByteArray const bytes(reinterpret_cast<char const *>(data), int(size));
    Spectrane::ColorProfile profile;
    if (!Pexaro::ColorProfileDrop::decode(bytes, profile))
        return 0;
    if (!Pexaro::ColorProfileDrop::isUsable(profile))
        std::abort();
    QPointF const xy = profile.white().CIExy();
    if (!std::isfinite(xy.x()) || !std::isfinite(xy.y()))
        std::abort();
    return 0;
}
