#pragma once

// The simulated KV meter served by its own process (kvsimulator-serve), as
// a person would run it: started with the given arguments, the address it
// prints read, and the process ended when the object goes, on every way out
// of a test, a failed check included.

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTest>

namespace TestSupport {

class ServedMeter
{
public:
    ServedMeter() { m_process.setProcessChannelMode(QProcess::SeparateChannels); }

    ~ServedMeter()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.kill();
        m_process.waitForFinished(5000);
    }

    ServedMeter(ServedMeter const &) = delete;
    ServedMeter &operator=(ServedMeter const &) = delete;

    // Starts the server; returns the "127.0.0.1:<port>" it listens on, or an
    // empty string with the reason in error().
    QString start(QString const &program, QStringList const &arguments)
    {
        m_process.start(program, arguments);
        if (!m_process.waitForStarted(5000)) {
            m_error = QStringLiteral("%1 did not start: %2").arg(program, m_process.errorString());
            return {};
        }
        bool const printed = QTest::qWaitFor(
            [this] { return m_process.canReadLine() || m_process.state() == QProcess::NotRunning; },
            10000);
        QString const line = QString::fromLatin1(m_process.readLine()).trimmed();
        QRegularExpressionMatch const match
            = QRegularExpression(QStringLiteral("(127\\.0\\.0\\.1:\\d+)$")).match(line);
        if (!printed || !match.hasMatch()) {
            m_error
                = QStringLiteral("no address from %1: \"%2\" %3")
                      .arg(program, line, QString::fromLocal8Bit(m_process.readAllStandardError()));
            return {};
        }
        return match.captured(1);
    }

    QString const &error() const { return m_error; }

    // Ends the server at once, as `kill -KILL <pid>` does: its connections
    // drop without a word to the meter's user.
    void kill()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.kill();
        m_process.waitForFinished(5000);
    }

private:
    QProcess m_process;
    QString m_error;
};

} // namespace TestSupport
