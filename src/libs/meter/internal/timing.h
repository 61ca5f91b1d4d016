#pragma once

namespace Meter {
namespace Internal {

// Blocks the calling thread for `ms` milliseconds of monotonic time. The
// thread sleeps instead of spinning; a wake-up that comes early sleeps again
// for the rest.
void delayFor(long long ms);

} // namespace Internal
} // namespace Meter
