#pragma once

// The umask and the modes and groups of some files and folders as a test
// found them, put back however the test ends (an ASSERT that stops it early
// included), so that no later test of the process meets them changed. While
// it lives the umask is 022, a usual account's.
//
//     const KeptModes kept{db->folder(), db->projectFolder()};
//     ASSERT_EQ(::chmod(..., 02775), 0);

#include <QFile>
#include <QString>
#include <initializer_list>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

class KeptModes {
public:
    KeptModes(std::initializer_list<QString> paths) : m_umask(::umask(022))
    {
        for (const QString& path : paths) {
            struct stat st {};
            if (::stat(QFile::encodeName(path).constData(), &st) == 0)
                m_kept.push_back({QFile::encodeName(path), st.st_mode & 07777, st.st_gid});
        }
    }
    ~KeptModes()
    {
        ::umask(m_umask);
        for (auto it = m_kept.rbegin(); it != m_kept.rend(); ++it) {
            (void)::chown(it->path.constData(), uid_t(-1), it->group);
            (void)::chmod(it->path.constData(), it->mode);
        }
    }
    KeptModes(const KeptModes&) = delete;
    KeptModes& operator=(const KeptModes&) = delete;

private:
    struct Kept {
        QByteArray path;
        mode_t mode;
        gid_t group;
    };
    mode_t m_umask;
    std::vector<Kept> m_kept;
};
