#pragma once

// Holds the process's file-size limit at a few kilobytes for as long as the
// object lives, as a full disk would stop a writer: writes past the limit
// fail with EFBIG instead of raising SIGXFSZ, which is ignored meanwhile.
// The one fixture of every test of a writer that must keep the old file.

#include <csignal>
#include <sys/resource.h>

namespace Testing {

class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes = 4096)
    {
        getrlimit(RLIMIT_FSIZE, &m_previous);
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_previous;
        limit.rlim_cur = bytes;
        m_active = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_handler);
    }
    FileSizeLimit(FileSizeLimit const &) = delete;
    FileSizeLimit &operator=(FileSizeLimit const &) = delete;

    bool isActive() const { return m_active; }

private:
    rlimit m_previous {};
    void (*m_handler)(int) = nullptr;
    bool m_active = false;
};

} // namespace Testing
