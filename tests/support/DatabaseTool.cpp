#include "DatabaseTool.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

QString builtDatabaseTool() { return QStringLiteral(TRAVENNA_DATABASE_TOOL); }

void installDatabaseTool(const QString& programFolder)
{
    const QString installed = programFolder + QStringLiteral("/travenna_mkdb");
    ASSERT_TRUE(QFileInfo(builtDatabaseTool()).isExecutable()) << builtDatabaseTool().toStdString();
    QFile::remove(installed);
    ASSERT_TRUE(QFile::link(builtDatabaseTool(), installed)) << installed.toStdString();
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
