#pragma once

// A folder the test process cannot write, for the checks that a calibration
// or a tool leaves the meter alone when its files have no place.

#include <QDir>
#include <QFile>
#include <QString>

#include <array>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace MendoraTest {

// A folder this process cannot write: its modes allow no writing, and a
// test run as root gives up, on this thread, the capability that lets root
// write anywhere, for as long as the object lives.
class UnwritableFolder
{
public:
    explicit UnwritableFolder(QString const &path)
        : m_path(path)
    {
        QDir().mkpath(path);
        ::chmod(QFile::encodeName(path).constData(), 0555);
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
        ::chmod(QFile::encodeName(m_path).constData(), 0755);
    }
    UnwritableFolder(UnwritableFolder const &) = delete;
    UnwritableFolder &operator=(UnwritableFolder const &) = delete;

    // Whether a file really cannot be made there.
    bool holds() const
    {
        QFile file(m_path + QStringLiteral("/written"));
        if (!file.open(QIODevice::WriteOnly))
            return true;
        file.remove();
        return false;
    }

private:
    QString m_path;
    __user_cap_header_struct m_header {};
    std::array<__user_cap_data_struct, 2> m_saved {};
    bool m_lowered = false;
};

} // namespace MendoraTest
