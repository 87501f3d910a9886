// A quoted word reaches the command as it stands, whatever it holds: the
// shell itself says what it made of it.

#include "ShellQuote.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace {

TEST(ShellQuote, AWordReachesTheCommandAsItStands)
{
    const QString words[] = {
        QStringLiteral("/srv/kalmora/BENUTZER"),
        QStringLiteral("/srv/bm Büro & Co; $x 'q'/inst/BENUTZER"),
        QStringLiteral("'"),
        QStringLiteral("''\\'"),
        QStringLiteral("$(touch /tmp/x) `id` ${HOME} \"a\" \\n *?[a] ~ # | > <"),
        QStringLiteral("zwei\nZeilen\t"),
        QString(),
    };
    for (const QString& word : words) {
        SCOPED_TRACE(word.toStdString());
        QProcess shell;
        shell.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("printf '%s' ") + shellQuoted(word)});
        shell.closeWriteChannel();
        ASSERT_TRUE(shell.waitForFinished(-1));
        EXPECT_EQ(shell.exitCode(), 0) << shell.readAllStandardError().toStdString();
        EXPECT_EQ(shell.readAllStandardOutput().toStdString(), word.toStdString());
    }
    EXPECT_EQ(shellQuoted(QStringLiteral("a'b")).toStdString(), "'a'\\''b'");
}

}  // namespace
