#pragma once

#include <atomic>

QT_BEGIN_NAMESPACE
class QIODevice;
QT_END_NAMESPACE

namespace Meter {
namespace Internal {

// How long a wait may go without looking at the abort flag, in ms.
constexpr int AbortSlice = 25;

// Blocks the calling thread for `ms` milliseconds of monotonic time. The
// thread sleeps instead of spinning; a wake-up that comes early sleeps again
// for the rest.
void delayFor(long long ms);

// The flag that cuts the exchanges of the calling thread short: a channel's
// worker thread names its own, which the channel's abort() raises. Threads
// that name none are never aborted.
void setAbortFlag(std::atomic<bool> const *flag);
std::atomic<bool> const *abortFlag();
bool abortRequested();

// Waits up to `ms` for bytes to read, in short slices so that an abort of
// the calling thread's exchange ends the wait at once. False when no byte
// came (the time is over, the exchange was aborted or the device can
// deliver nothing more).
bool waitForInput(QIODevice *device, int ms);

} // namespace Internal
} // namespace Meter
