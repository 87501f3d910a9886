#include "DatabaseTool.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>
#include <sys/stat.h>

QString builtDatabaseTool() { return QStringLiteral(TRAVENNA_DATABASE_TOOL); }

void installDatabaseTool(const QString& programFolder, bool copied)
{
    const QString installed = programFolder + QStringLiteral("/travenna_mkdb");
    ASSERT_TRUE(QFileInfo(builtDatabaseTool()).isExecutable()) << builtDatabaseTool().toStdString();
    QFile::remove(installed);
    if (!copied) {
        ASSERT_TRUE(QFile::link(builtDatabaseTool(), installed)) << installed.toStdString();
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
