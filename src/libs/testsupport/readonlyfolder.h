#pragma once

// Makes a folder and everything in it read-only for as long as the object
// lives, as a read-only mount or a folder the user may not write would be:
// folders r-x, files r--. Root writes whatever the modes say, so a test run
// as root also lowers, meanwhile, the calling thread's capability to
// override them (it stays permitted and comes back at the end): the modes
// then hold for that thread as for any user. Other threads keep theirs.

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QPair>
#include <QString>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace Testing {

class ReadOnlyFolder
{
public:
    explicit ReadOnlyFolder(QString const &folder)
    {
        QStringList paths { folder };
        QDirIterator below(folder,
                           QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                           QDirIterator::Subdirectories);
        while (below.hasNext())
            paths << below.next();
        m_active = true;
        for (QString const &path : paths) {
            QFileInfo const info(path);
            if (info.isSymLink())
                continue;
            QFile::Permissions const readOnly = info.isDir()
                ? QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
                    | QFile::ReadOther | QFile::ExeOther
                : QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
            m_modes << qMakePair(path, info.permissions());
            m_active = QFile::setPermissions(path, readOnly) && m_active;
        }
        if (::geteuid() == 0)
            m_active = lowerOverride() && m_active;
    }
    ~ReadOnlyFolder()
    {
        if (m_lowered)
            ::syscall(SYS_capset, &m_header, m_saved);
        for (auto const &each : m_modes)
            QFile::setPermissions(each.first, each.second);
    }
    ReadOnlyFolder(ReadOnlyFolder const &) = delete;
    ReadOnlyFolder &operator=(ReadOnlyFolder const &) = delete;

    // Whether every mode was set and, for root, the capability lowered.
    bool isActive() const { return m_active; }

private:
    bool lowerOverride()
    {
        if (::syscall(SYS_capget, &m_header, m_saved) != 0)
            return false;
        __user_cap_data_struct lowered[2] = { m_saved[0], m_saved[1] };
        lowered[CAP_TO_INDEX(CAP_DAC_OVERRIDE)].effective &= ~CAP_TO_MASK(CAP_DAC_OVERRIDE);
        m_lowered = ::syscall(SYS_capset, &m_header, lowered) == 0;
        return m_lowered;
    }

    QList<QPair<QString, QFile::Permissions>> m_modes;
    __user_cap_header_struct m_header { _LINUX_CAPABILITY_VERSION_3, 0 };
    __user_cap_data_struct m_saved[2] {};
    bool m_lowered = false;
    bool m_active = false;
};

} // namespace Testing
