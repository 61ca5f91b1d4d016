#pragma once

namespace Meter {

class IMeter;

// Marks a meter busy for the lifetime of the guard when it was not busy yet.
// Only the guard that set the mark clears it, so nested operations do not
// release it early and a refused operation does not clear another's mark.
class BusyHelper
{
public:
    explicit BusyHelper(IMeter *meter);
    virtual ~BusyHelper();

    // True when the meter was busy already (or there is no meter): the
    // operation must not go on.
    bool isPreviouslyBusy() const;

private:
    BusyHelper(BusyHelper const &) = delete;
    BusyHelper &operator=(BusyHelper const &) = delete;

    IMeter *m_meter;
    bool m_acquired;
};

} // namespace Meter
