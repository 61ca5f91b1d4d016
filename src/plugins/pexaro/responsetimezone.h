#pragma once

#include <QMetaType>

namespace Pexaro {

// The response-time view's zone: fourteen times that mark the zones of a
// step response, all -1.0 (not set) at first. The response-time editor
// hands it to the plot through a queued signal.
struct ResponseTimeZone
{
    enum { Count = 14 };
    double values[Count]
        = { -1.0, -1.0, -1.0, -1.0, -1.0, -1.0, -1.0, -1.0, -1.0, -1.0, -1.0, -1.0, -1.0, -1.0 };

    bool operator==(ResponseTimeZone const &other) const
    {
        for (int i = 0; i < Count; ++i)
            if (values[i] != other.values[i])
                return false;
        return true;
    }
    bool operator!=(ResponseTimeZone const &other) const { return !(*this == other); }
};

} // namespace Pexaro

Q_DECLARE_METATYPE(Pexaro::ResponseTimeZone)
