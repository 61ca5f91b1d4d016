#pragma once

#include <meter/replywatch.h>

#include <QString>

namespace Meter {
class IMeter;
}

namespace Sondrel {
namespace Internal {

// The line under a meter's name in the meter lists: where the meter is
// reached ("None" without a channel, "Unknown" for a channel without a
// name) and, while it is so, that it is slow or does not answer, as its
// channel measured.
QString meterConnectionLine(Meter::IMeter const &meter, Meter::ReplyWatch::Reading const &response);

} // namespace Internal
} // namespace Sondrel
