#pragma once

// While it lives, no file of the process can grow beyond a size: a write
// beyond it fails as on a full disk (the error "File too large"; the signal
// that would stop the process is ignored). Permissions cannot simulate a
// full disk for root, as the tests run in CI; this limit holds for root too.
//
//     {
//         FileSizeLimit full(4096);
//         ... write output files; they are cut off at 4 KB
//     }

#include <csignal>
#include <sys/resource.h>

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_handler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_old{};
    void (*m_handler)(int) = nullptr;
};
