/*
 * Remembers the one open meter a repeated capture starts with and reports its loss on the activity
 * when that meter is handed in later. remember() has to run before the first take(), which
 * searches the list it filled. An atomic flag keeps the report single, while each call for that
 * meter still returns true.
 */
#include "lostmeters.h"

#include <corvane/activities/activity.h>
#include <corvane/devices/metermanager.h>

#include <QCoreApplication>
#include <QDateTime>

#include <algorithm>

namespace Application {

void LostMeters::remember(Meter::MeterList const &meters)
{
    m_open.clear();
    m_lost.store(false);
    // The list and the flag are reset before this test, so a start with two meters leaves nothing
    // behind from an earlier series.
    if (meters.size() != 1)
        return;
    for (Meter::MeterPtr const &meter : meters)
        if (meter && meter->isOpen())
            m_open.append({ meter.data(), MeterManager::meterLabel(*meter) });
}

// The loss as the meter's channel knows it (silent, a stranger, refused);
// a meter closed without a loss of its link is only not connected.
QString LostMeters::lostText(Meter::IMeter const &meter, QString const &label)
{
    Meter::IChannel::ChannelPtr const channel = meter.channel();
    Meter::LinkLoss const loss = channel ? channel->linkLoss() : Meter::LinkLoss();
    if (!loss.isLost())
        return QCoreApplication::translate("Application::CaptureActivity",
                                           "%1 is not connected: nothing was captured and the "
                                           "series stopped. Connect it again or select another "
                                           "meter.")
            .arg(label);
    return QCoreApplication::translate("Application::CaptureActivity",
                                       "%1 Nothing was captured and the series stopped. %2 or "
                                       "select another meter.")
        .arg(loss.sentence(label), loss.connectAgain(label));
}

bool LostMeters::take(Meter::IMeter const *meter, Activity &activity)
{
    auto const known = std::find_if(m_open.cbegin(), m_open.cend(),
                                    [meter](QPair<Meter::IMeter const *, QString> const &entry) {
                                        // A null meter matches nothing, so the dereference below
                                        // is reached only with a real one.
                                        return meter && entry.first == meter;
                                    });
    if (known == m_open.cend())
        return false;
    // exchange() returns the former value: the first caller gets false and reports, later or
    // concurrent ones get true and skip it.
    if (!m_lost.exchange(true))
        activity.setStatus(ActivityStatus::Error, -1, QStringLiteral("Capture"),
                           lostText(*meter, known->second), QDateTime::currentDateTime());
    return true;
}

} // namespace Application
