/*
 * Turns one press of a button into the opening or closing of a lamp, run as a job, and tells the
 * outcome on a label. toggle() settles direction and name before the job starts, so the work, the
 * waiting text and the failure text agree even if the lamp's state changes meanwhile.
 */
#include "lampswitch.h"

#include <corvane/activities/devicejobs.h>

#include <QLabel>
#include <QPushButton>

namespace Lumentor {
namespace Internal {

namespace {

QString upToZero(QByteArray const &bytes)
{
    // indexOf() gives -1 when there is no zero byte, and then the whole array is the text:
    // "AB\0\0" becomes "AB", "AB" stays as it is.
    int const end = bytes.indexOf('\0');
    return QString::fromLatin1(end < 0 ? bytes : bytes.left(end));
}

} // namespace

QString lampName(Lamp::ILamp const &lamp)
{
    QString const model = upToZero(lamp.model());
    QString const serial = upToZero(lamp.serialNumber());
    return serial.isEmpty() ? model : model + QLatin1Char(' ') + serial;
}

LampSwitch::LampSwitch(QPushButton *button, QLabel *line, QObject *parent)
    : QObject(parent)
    , m_jobs(new Application::DeviceJobs(this))
    , m_button(button)
    , m_line(line)
{
    m_line->setWordWrap(true);
    m_line->hide();
}

LampSwitch::~LampSwitch() = default;

bool LampSwitch::isWaiting() const
{
    return m_jobs->isRunning();
}

void LampSwitch::toggle(Lamp::LampPtr const &lamp)
{
    // A press during a running job is dropped, not queued.
    if (!lamp || isWaiting())
        return;
    bool const opening = !lamp->isOpen();
    QString const name = lampName(*lamp);
    m_line->setText(opening ? tr("Waiting for %1 to connect...").arg(name)
                            : tr("Waiting for %1 to disconnect...").arg(name));
    m_line->show();
    m_button->setEnabled(false);
    m_jobs->run(
        lamp, [opening](Lamp::ILamp &held) { return opening ? held.open() : held.close(); },
        [this, opening, name](bool done) {
            // Comes before the outcome is looked at, so a failed try can be repeated.
            m_button->setEnabled(true);
            if (done) {
                m_line->hide();
                return;
            }
            m_line->setText(opening ? tr("%1 could not be connected.").arg(name)
                                    : tr("%1 could not be disconnected.").arg(name));
        });
}

} // namespace Internal
} // namespace Lumentor
