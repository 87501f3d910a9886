// A quoted word reaches the command as it stands, whatever it holds: the
// shell itself says what it made of it.

#include "ShellQuote.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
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

// A copy of a message's text keeps the commands that it offers on lines of
// their own exactly as they stand and makes every other line a comment; a
// line that is a command's piece, or a command that a terminal would not
// take as it stands, is no command.
TEST(ShellQuote, ACopyKeepsItsCommandsAndMakesTheRestComments)
{
    const QString command = QStringLiteral("chmod g+w '/srv/p r/JPG'");
    const QString twoLines = QStringLiteral("rmdir '/srv/zwei\nZeilen'");
    const QString withAKey = QStringLiteral("rmdir '/srv/a\x15" "b'");
    const QString text = QStringLiteral("Erlauben kann es root:") + onALineOfItsOwn(command) +
                         QStringLiteral("\nOder so:") + onALineOfItsOwn(twoLines) + QStringLiteral("\n\nSonst:") +
                         onALineOfItsOwn(withAKey) + QStringLiteral("\nEnde.");
    const struct {
        QString copied;
        const char* pasted;
    } cases[] = {
        {text, "# Erlauben kann es root:\nchmod g+w '/srv/p r/JPG'\n# Oder so:\nrmdir '/srv/zwei\nZeilen'\n\n"
               "# Sonst:\n# rmdir '/srv/a?b'\n# Ende."},
        // The end of a line and the start of the next: pieces, no commands.
        {QStringLiteral("JPG'\nOder"), "# JPG'\n# Oder"},
        // A command of two lines, one of them missing.
        {QStringLiteral("Oder so:\nrmdir '/srv/zwei"), "# Oder so:\n# rmdir '/srv/zwei"},
        {QStringLiteral("Zeilen'\n"), "# Zeilen'\n"},
        // The command's line and its break, as a triple click takes it.
        {command + QStringLiteral("\n"), "chmod g+w '/srv/p r/JPG'\n"},
        // Every key a sentence holds.
        {QStringLiteral("a\tb\rc\x1b[201~d\x7f\u0085e\n"), "# a?b?c?[201~d??e\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.copied.toStdString());
        EXPECT_EQ(forPasting(c.copied).toStdString(), std::string(c.pasted));
    }
    const QList<bool> lines = commandLinesOf(text);
    EXPECT_EQ(lines, (QList<bool>{false, true, false, true, true, false, false, true, false}));
}

// Pasted into a shell as a whole, the copy runs the commands offered and
// nothing of the sentences around them, whatever their paths hold.
TEST(ShellQuote, APastedCopyRunsOnlyItsCommands)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto touch = [&](const QString& name) { return QStringLiteral("touch ") + shellQuoted(dir.filePath(name)); };
    const QString text =
        QStringLiteral("Die Datenbank /tmp/$(touch pwned1)/TRAVENNA.mdb liegt `touch pwned2` neben einem Journal; "
                       "touch pwned3 > pwned4 | touch pwned5 & touch pwned6\nDas erste:") +
        onALineOfItsOwn(touch(QStringLiteral("erster Befehl"))) +
        // A quote left open would take the next lines into its string, a
        // backslash at the end the next line into this one.
        QStringLiteral("\nDer Ordner '/srv/it's\nDas zweite (Ordner /srv/x\\") +
        onALineOfItsOwn(touch(QStringLiteral("zwei\nZeilen"))) +
        QStringLiteral("\nEin Pfad /a\x15touch pwned7\x01touch pwned8;\rtouch pwned9\n") +
        onALineOfItsOwn(touch(QStringLiteral("pwned10\x01"))) + QStringLiteral("\n\"");
    QProcess bash;
    bash.setWorkingDirectory(dir.path());
    bash.start(QStringLiteral("bash"), {QStringLiteral("-s")});
    ASSERT_TRUE(bash.waitForStarted());
    bash.write(forPasting(text).toUtf8());
    bash.closeWriteChannel();
    ASSERT_TRUE(bash.waitForFinished(-1));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("erster Befehl"))));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("zwei\nZeilen"))));
    const QStringList left = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
    EXPECT_EQ(left.size(), 2) << left.join(QStringLiteral(" | ")).toStdString();
    // The same text as it stands runs the sentences too: the test's paths
    // do what they promise.
    QProcess raw;
    raw.setWorkingDirectory(dir.path());
    raw.start(QStringLiteral("bash"), {QStringLiteral("-s")});
    ASSERT_TRUE(raw.waitForStarted());
    raw.write(text.toUtf8());
    raw.closeWriteChannel();
    ASSERT_TRUE(raw.waitForFinished(-1));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("pwned1"))));
}

}  // namespace
