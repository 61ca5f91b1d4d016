#pragma once

#include <lamp/ilamp.h>

#include <QObject>
#include <QPointer>

class QLabel;
class QPushButton;

namespace Application {
class DeviceJobs;
}

namespace Lumentor {
namespace Internal {

// Connects a lamp setup frame's lamp, or disconnects it, off the window's
// thread (opening a lamp is a string of exchanges, and a lamp that does not
// answer would hold the window): meanwhile the frame's Connect button is off
// and its line names the lamp it waits for; a lamp that did not open or
// close is named there with what it did not do. The frame follows the
// lamp's opened and closed signals as before.
class LampSwitch : public QObject
{
    Q_OBJECT

public:
    LampSwitch(QPushButton *button, QLabel *line, QObject *parent);
    ~LampSwitch() override;

    // Opens the lamp while it is closed, else closes it.
    void toggle(Lamp::LampPtr const &lamp);
    bool isWaiting() const;

private:
    Application::DeviceJobs *m_jobs;
    QPointer<QPushButton> m_button;
    QPointer<QLabel> m_line;
};

// The lamp as the frames name it: its model and serial number.
QString lampName(Lamp::ILamp const &lamp);

} // namespace Internal
} // namespace Lumentor
