#pragma once

// The simulated KV meter served by its own process (kvsimulator-serve), as
// a person would run it: started with the given arguments, the address it
// prints read, and the process ended when the object goes, on every way out
// of a test, a failed check included, and by the server itself once the
// test's process has gone (an abort runs no destructor). A test makes the meter slow with the
// server's "--reply-delay <ms>" among the arguments (with "--slow-on-signal"
// too, only from slowDown() on: the meter opens at full speed), and silent
// with stop() (`kill -STOP`: its connections stay, nothing answers) until
// resume().
//
// The server is started with posix_spawn, not QProcess: QProcess forks, and
// a fork of a sanitized test process (hundreds of megabytes of heap and
// shadow) copied its page tables and then made every page the test wrote
// afterwards fault once to be copied: in a screen walk half of all page
// faults. posix_spawn starts the program without copying the test.

#include <QByteArray>
#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace TestSupport {

class ServedMeter
{
public:
    ServedMeter() = default;
    ~ServedMeter()
    {
        kill();
        for (int fd : { m_output, m_errors })
            if (fd >= 0)
                ::close(fd);
    }

    ServedMeter(ServedMeter const &) = delete;
    ServedMeter &operator=(ServedMeter const &) = delete;

    // Starts the server; returns the "127.0.0.1:<port>" it listens on, or an
    // empty string with the reason in error().
    QString start(QString const &program, QStringList const &arguments)
    {
        kill();
        m_output = freshFile(m_output, "served-meter-output");
        m_errors = freshFile(m_errors, "served-meter-errors");
        if (m_output < 0 || m_errors < 0) {
            m_error = QStringLiteral("%1 did not start: no file for its output: %2")
                          .arg(program, QString::fromLocal8Bit(std::strerror(errno)));
            return {};
        }
        QByteArray const path = QFile::encodeName(program);
        std::vector<QByteArray> texts { path };
        for (QString const &argument : arguments)
            texts.push_back(argument.toLocal8Bit());
        // A test that aborts runs no destructor: the server ends by itself.
        texts.push_back("--end-with-parent");
        texts.push_back(QByteArray::number(qint64(getpid())));
        std::vector<char *> argv;
        for (QByteArray &text : texts)
            argv.push_back(text.data());
        argv.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, m_output, STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, m_errors, STDERR_FILENO);
        int const failure
            = posix_spawn(&m_pid, path.constData(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (failure != 0) {
            m_pid = -1;
            m_error = QStringLiteral("%1 did not start: %2")
                          .arg(program, QString::fromLocal8Bit(std::strerror(failure)));
            return {};
        }

        bool const printed = QTest::qWaitFor(
            [this] { return contents(m_output).contains('\n') || !running(); }, 10000);
        QByteArray const output = contents(m_output);
        QString const line = QString::fromLatin1(output.left(output.indexOf('\n'))).trimmed();
        QRegularExpressionMatch const match
            = QRegularExpression(QStringLiteral("(127\\.0\\.0\\.1:\\d+)$")).match(line);
        if (!printed || !match.hasMatch()) {
            m_error = QStringLiteral("no address from %1: \"%2\" %3")
                          .arg(program, line, QString::fromLocal8Bit(contents(m_errors)));
            return {};
        }
        return match.captured(1);
    }

    QString const &error() const { return m_error; }

    // The server's process paused, as `kill -STOP <pid>` does, and let go on.
    bool stop() { return running() && ::kill(m_pid, SIGSTOP) == 0; }
    bool resume() { return running() && ::kill(m_pid, SIGCONT) == 0; }

    // A server started with "--slow-on-signal" holds its replies from now
    // on: true once it says so.
    bool slowDown()
    {
        if (!running() || ::kill(m_pid, SIGUSR1) != 0)
            return false;
        return QTest::qWaitFor(
                   [this] {
                       return contents(m_output).contains("holds every reply") || !running();
                   },
                   10000)
            && running();
    }

    // Ends the server at once, as `kill -KILL <pid>` does: its connections
    // drop without a word to the meter's user.
    void kill()
    {
        if (!running())
            return;
        ::kill(m_pid, SIGKILL);
        while (::waitpid(m_pid, nullptr, 0) < 0 && errno == EINTR) { }
        m_pid = -1;
    }

private:
    // Whether the server still runs; reaps it when it has ended.
    bool running()
    {
        if (m_pid <= 0)
            return false;
        pid_t const ended = ::waitpid(m_pid, nullptr, WNOHANG);
        if (ended == 0)
            return true;
        m_pid = -1;
        return false;
    }

    // An unnamed file in memory for what the server writes: unlike a pipe it
    // never fills, so a server that goes on writing never blocks.
    static int freshFile(int fd, char const *name)
    {
        if (fd >= 0)
            ::close(fd);
        return ::memfd_create(name, MFD_CLOEXEC);
    }

    static QByteArray contents(int fd)
    {
        QByteArray all;
        char buffer[4096];
        for (off_t at = 0;;) {
            ssize_t const read = ::pread(fd, buffer, sizeof buffer, at);
            if (read < 0 && errno == EINTR)
                continue;
            if (read <= 0)
                return all;
            all.append(buffer, int(read));
            at += read;
        }
    }

    pid_t m_pid = -1;
    int m_output = -1;
    int m_errors = -1;
    QString m_error;
};

} // namespace TestSupport
