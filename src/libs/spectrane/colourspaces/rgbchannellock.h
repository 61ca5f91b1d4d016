#pragma once

#include <QMetaType>

namespace Spectrane {

// The channel an RGB balance reads the other two against.
enum RGBChannelLock : int {
    NoChannelLock = 0,
    RedChannelLock = 1,
    GreenChannelLock = 2,
    BlueChannelLock = 3
};

} // namespace Spectrane

Q_DECLARE_METATYPE(Spectrane::RGBChannelLock)
