#pragma once

// A folder the test process cannot write, for the checks that a calibration
// or a tool leaves the meter alone when its files have no place.

#include <QDir>
#include <QFile>
#include <QString>

#include <array>
#include <fcntl.h>
#include <linux/capability.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

namespace MendoraTest {

// A folder this process cannot write: its modes allow no writing, and a
// test run as root gives up, on this thread, the capability that lets root
// write anywhere, for as long as the object lives. The folder is also made
// immutable where the file system allows it: that holds for every thread,
// root's included, so that work done off this thread (a finish, a save run
// as a job of the pool, whose threads keep their capability) finds the
// folder as unwritable as this thread does.
class UnwritableFolder
{
public:
    explicit UnwritableFolder(QString const &path)
        : m_path(path)
    {
        QDir().mkpath(path);
        ::chmod(QFile::encodeName(path).constData(), 0555);
        setImmutable(true);
        if (::geteuid() != 0)
            return;
        m_header.version = _LINUX_CAPABILITY_VERSION_3;
        m_header.pid = 0;
        if (::syscall(SYS_capget, &m_header, m_saved.data()) != 0)
            return;
        std::array<__user_cap_data_struct, 2> lowered = m_saved;
        lowered[0].effective &= ~(1u << CAP_DAC_OVERRIDE);
        lowered[0].effective &= ~(1u << CAP_DAC_READ_SEARCH);
        lowered[0].effective &= ~(1u << CAP_FOWNER);
        m_lowered = ::syscall(SYS_capset, &m_header, lowered.data()) == 0;
    }
    ~UnwritableFolder()
    {
        if (m_lowered)
            ::syscall(SYS_capset, &m_header, m_saved.data());
        setImmutable(false);
        ::chmod(QFile::encodeName(m_path).constData(), 0755);
    }
    UnwritableFolder(UnwritableFolder const &) = delete;
    UnwritableFolder &operator=(UnwritableFolder const &) = delete;

    // Whether a file really cannot be made there: from this thread, and
    // from a thread that keeps root's capability as the pool's threads do.
    bool holds() const
    {
        bool written = writes();
        std::thread other([this, &written] {
            if (m_lowered) {
                __user_cap_header_struct header = m_header;
                std::array<__user_cap_data_struct, 2> saved = m_saved;
                ::syscall(SYS_capset, &header, saved.data());
            }
            written = writes() || written;
        });
        other.join();
        return !written;
    }

private:
    bool writes() const
    {
        QFile file(m_path + QStringLiteral("/written"));
        if (!file.open(QIODevice::WriteOnly))
            return false;
        file.remove();
        return true;
    }

    void setImmutable(bool on)
    {
        if (on == m_immutable)
            return;
        int const fd = ::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_DIRECTORY);
        if (fd < 0)
            return;
        int flags = 0;
        if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
            if (::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0)
                m_immutable = on;
        }
        ::close(fd);
    }

    QString m_path;
    __user_cap_header_struct m_header {};
    std::array<__user_cap_data_struct, 2> m_saved {};
    bool m_lowered = false;
    bool m_immutable = false;
};

} // namespace MendoraTest
