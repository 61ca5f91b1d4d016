/*
 * Stores capture options and announces changes to some of them: the link and timer setters emit
 * only when the value differs, while repeat and delay are stored without a signal.
 */
#include "capturesettings.h"

namespace Application {

CaptureSettings::CaptureSettings(QObject *parent)
    : QObject(parent)
{ }

void CaptureSettings::setLinkMeters(bool const &link)
{
    if (m_linkMeters == link)
        return;
    m_linkMeters = link;
    emit linkMetersChanged();
}

void CaptureSettings::setTimerEnabled(bool const &enable)
{
    if (m_timerEnabled == enable)
        return;
    m_timerEnabled = enable;
    emit timerChanged();
}

void CaptureSettings::setTimerSettingsRefusal(QString const &refusal)
{
    // Shares timerChanged with setTimerEnabled(), so listeners should read both values.
    if (m_timerRefusal == refusal)
        return;
    m_timerRefusal = refusal;
    emit timerChanged();
}

void CaptureSettings::setRepeat(int repeat)
{
    m_repeat = repeat;
}

void CaptureSettings::setDelay(double delay)
{
    m_delay = delay;
}

} // namespace Application
