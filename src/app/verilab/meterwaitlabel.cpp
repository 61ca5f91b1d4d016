/*
 * Turns activity states and meter busy changes into one line of text. A started activity leaves
 * its description and its meters' names in two members, which stay until it finishes; update()
 * adds the meters that are busy at that moment. Both are kept as plain strings, so the label never
 * goes back to an activity that may be gone.
 */
#include "meterwaitlabel.h"

#include <corvane/activities/activitymanager.h>
#include <corvane/activities/connectactivity.h>
#include <corvane/capture/captureactivity.h>
#include <corvane/capture/metertoolcaptureactivity.h>
#include <corvane/devices/imetertool.h>
#include <corvane/devices/metermanager.h>
#include <mendora/base/calibrationcaptureactivity.h>
#include <meter/imeter.h>

namespace {

QString meterWaitText(QByteArray const &bytes)
{
    // The text ends at the first NUL, so a padded "KV-410\0\0" gives "KV-410"; without a NUL all
    // bytes count.
    int const end = bytes.indexOf('\0');
    return QString::fromLatin1(end < 0 ? bytes : bytes.left(end)).trimmed();
}

QString meterWaitName(Meter::IMeter const &meter)
{
    // Both values go in with one arg() call, so a percent sign in the model is not taken for a
    // place marker. Trimming drops the space left when either part is empty.
    return QStringLiteral("%1 %2")
        .arg(meterWaitText(meter.model()), meterWaitText(meter.serialNumber()))
        .trimmed();
}

// The meters an activity works on, as far as its kind tells them.
Meter::MeterList meterWaitActivityMeters(Application::Activity *activity)
{
    if (auto *capture = dynamic_cast<Application::CaptureActivity *>(activity))
        return capture->meters();
    if (auto *calibration = dynamic_cast<Calibrator::CalibrationCaptureActivity *>(activity))
        return Meter::MeterList { calibration->meter() };
    if (auto *connect = dynamic_cast<Application::ConnectActivity *>(activity))
        return connect->meters();
    if (auto *tool = dynamic_cast<Application::MeterToolCaptureActivity *>(activity))
        return Meter::MeterList { tool->tool().meter() };
    // Also reached for a null activity, since each dynamic_cast then gives null.
    return {};
}

} // namespace

MeterWaitLabel::MeterWaitLabel(Application::ActivityManager *activities,
                               Application::MeterManager *meters, QWidget *parent)
    : Utils::ElidedLabel(parent)
    , m_activities(activities)
    , m_meters(meters)
{
    setObjectName(QStringLiteral("meterWaitLabel"));
    setAlignment(Qt::AlignCenter);
    // It takes the toolbar's free room while it is shown.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    if (activities)
        connect(activities, &Application::ActivityManager::stateChanged, this,
                [this](Application::Activity::ActivityState state) {
                    activityStateChanged(int(state));
                });
    if (meters) {
        connect(meters, &Application::MeterManager::meterBusyChanged, this,
                &MeterWaitLabel::update);
        connect(meters, &Application::MeterManager::meterRemoved, this, &MeterWaitLabel::update);
    }
}

void MeterWaitLabel::activityStateChanged(int state)
{
    // States other than Started and Finished leave the stored line and names as they are.
    if (state == Application::Activity::Started && m_activities) {
        // Taken while the activity is the manager's running one: it may be
        // gone on its own thread once it has finished.
        Application::Activity *const running = m_activities->runningActivity();
        m_activity = running ? running->toString() : QString();
        m_activityMeters.clear();
        for (Meter::MeterPtr const &meter : meterWaitActivityMeters(running))
            if (meter)
                m_activityMeters << meterWaitName(*meter);
    } else if (state == Application::Activity::Finished) {
        m_activity.clear();
        m_activityMeters.clear();
    }
    update();
}

void MeterWaitLabel::update()
{
    // Works on a copy: busy meters must not stay in the activity's own list, or they would still
    // be named once idle. A meter already named there is not added twice.
    QStringList names = m_activityMeters;
    if (m_meters) {
        for (Meter::MeterPtr const &meter : m_meters->meters())
            if (meter && meter->isBusy() && !names.contains(meterWaitName(*meter)))
                names << meterWaitName(*meter);
    }
    QString text;
    if (!names.isEmpty())
        text = tr("Waiting for %1.").arg(names.join(QStringLiteral(", ")));
    // The meter first: where the toolbar's room cuts the text, what the
    // window waits for is what stays.
    if (!m_activity.isEmpty())
        text = text.isEmpty() ? m_activity : text + QLatin1Char(' ') + m_activity;
    setText(text);
    bool const waiting = !text.isEmpty();
    // Only a change between empty and filled text is signalled, not new wording. The flag is set
    // first, so a slot that asks isWaiting() gets the new value.
    if (waiting != m_waiting) {
        m_waiting = waiting;
        emit waitingChanged(waiting);
    }
}
