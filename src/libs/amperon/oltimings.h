#pragma once

namespace AMPERON {

// The fixed pauses and time-outs that pace an OL current source, in
// milliseconds. The defaults are the device's; simulations shorten them.
struct OLTimings
{
    int exchangeSleepMs = 100; // after every exchange
    int replyTimeoutMs = 5000; // each read for an exchange's reply
    int pollReadMs = 500; // each read of the polling thread
    int pollSleepMs = 100; // after every polling pass
    int drainReadMs = 500; // each read that empties the device before a flash write
    int pageSleepMs = 100; // after every flash page read
    int settleTimeoutMs = 30000; // how long setTargetCurrent(.., true) waits for the current
};

} // namespace AMPERON
