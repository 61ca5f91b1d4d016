#pragma once

#include <meter/imeter.h>

#include <QPair>
#include <QString>
#include <QVector>

#include <atomic>

namespace Application {

class Activity;

// The meter of a repeated capture of one meter, when it was open at the
// start, with how the user knew it then (a closed meter no longer says its
// serial number). Found closed later, it has lost its link: the capture
// names it once, in the words of the single capture's refusal, and stops,
// since nothing is left to measure. With linked meters none is kept: a lost
// one is reported as any closed meter is, each cycle, and the others go on
// giving their readings. Filled before the first cycle and only read
// afterwards, from any thread.
class LostMeters
{
public:
    void remember(Meter::MeterList const &meters);
    // True when the meter is one of those open at the start; the first such
    // meter is reported as the activity's error.
    bool take(Meter::IMeter const *meter, Activity &activity);
    bool isAnyLost() const { return m_lost.load(); }

private:
    static QString lostText(Meter::IMeter const &meter, QString const &label);

    QVector<QPair<Meter::IMeter const *, QString>> m_open;
    std::atomic<bool> m_lost { false };
};

} // namespace Application
