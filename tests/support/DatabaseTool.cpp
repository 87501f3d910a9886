#include "DatabaseTool.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

QString builtDatabaseTool() { return QStringLiteral(TRAVENNA_DATABASE_TOOL); }

namespace {

// A copy of the build's tool that every account may run: the build lies
// wherever the checkout does, and a checkout in a folder that only its owner
// may enter (a clone into a folder made by mktemp -d, a home folder of mode
// 0700) keeps every other account from the build's own. The copy lies in a
// folder of its own among the system's temporary files, which every account
// may search and only this account may write; it is made once per test
// process and removed as that process ends, never by a child that forked
// from it.
class RunnableCopy {
public:
    RunnableCopy() : m_maker(::getpid()) { m_folder.setAutoRemove(false); }
    ~RunnableCopy()
    {
        if (::getpid() == m_maker && m_folder.isValid())
            QDir(m_folder.path()).removeRecursively();
    }

    // The copy's path; fails the test (empty) when it cannot be made.
    QString path()
    {
        const QString copy = m_folder.filePath(QStringLiteral("travenna_mkdb"));
        if (m_made)
            return copy;
        EXPECT_TRUE(m_folder.isValid()) << m_folder.errorString().toStdString();
        if (!m_folder.isValid())
            return QString();
        const QByteArray folder = QFile::encodeName(m_folder.path());
        const bool made = ::chmod(folder.constData(), 0755) == 0 && QFile::copy(builtDatabaseTool(), copy) &&
                          ::chmod(QFile::encodeName(copy).constData(), 0755) == 0;
        EXPECT_TRUE(made) << "no copy of " << builtDatabaseTool().toStdString() << " in " << folder.constData();
        m_made = made;
        return made ? copy : QString();
    }

private:
    pid_t m_maker;
    QTemporaryDir m_folder{QDir::tempPath() + QStringLiteral("/travenna_mkdb-XXXXXX")};
    bool m_made = false;
};

}  // namespace

QString runnableDatabaseTool()
{
    static RunnableCopy copy;
    return copy.path();
}

void installDatabaseTool(const QString& programFolder, bool copied)
{
    const QString installed = programFolder + QStringLiteral("/travenna_mkdb");
    ASSERT_TRUE(QFileInfo(builtDatabaseTool()).isExecutable()) << builtDatabaseTool().toStdString();
    QFile::remove(installed);
    if (!copied) {
        const QString runnable = runnableDatabaseTool();
        ASSERT_FALSE(runnable.isEmpty());
        ASSERT_TRUE(QFile::link(runnable, installed)) << installed.toStdString();
        return;
    }
    ASSERT_TRUE(QFile::copy(builtDatabaseTool(), installed)) << installed.toStdString();
    ASSERT_EQ(::chmod(QFile::encodeName(installed).constData(), 0755), 0);
}

Pasted runPasted(const QString& command)
{
    QProcess shell;
    shell.setProcessChannelMode(QProcess::MergedChannels);
    shell.start(QStringLiteral("/bin/bash"), {QStringLiteral("-c"), command});
    shell.closeWriteChannel();
    Pasted pasted;
    if (!shell.waitForFinished(300000)) {
        shell.kill();
        shell.waitForFinished(-1);
        pasted.output = QString::fromLocal8Bit(shell.readAll());
        return pasted;
    }
    pasted.output = QString::fromLocal8Bit(shell.readAll());
    pasted.status = shell.exitStatus() == QProcess::NormalExit ? shell.exitCode() : -1;
    return pasted;
}
