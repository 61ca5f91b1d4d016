#pragma once

#include <meter/imeter.h>

#include <QPair>
#include <QString>
#include <QVector>

#include <atomic>

namespace Application {

class Activity;

namespace Internal {

// The meters of a repeated capture that were open when it started, each
// with how the user knew it then (a closed meter no longer says its serial
// number). One of them found closed later has lost its link: the capture
// names it once, in the words of the single capture's refusal, and stops.
// A meter closed from the start is not among them. Filled before the first
// cycle and only read afterwards, from any thread.
class LostMeters
{
public:
    void remember(Meter::MeterList const &meters);
    // True when the meter is one of those open at the start; the first such
    // meter is reported as the activity's error.
    bool take(Meter::IMeter const *meter, Activity &activity);
    bool isAnyLost() const { return m_lost.load(); }

private:
    QVector<QPair<Meter::IMeter const *, QString>> m_open;
    std::atomic<bool> m_lost { false };
};

} // namespace Internal
} // namespace Application
