// Who could change a program that a box offers to run: a program that is
// there belongs to root alone and only root may write it and its folders;
// one that is not there could be laid there by whoever may write its
// folder, whatever the folder's sticky bit says.

#include "Turnable.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray native(const QString& p) { return QFile::encodeName(p); }

TEST(TurnableTest, AProgramMissingFromAFolderOthersMayWriteCouldBeLaidThereByAnyOfThem)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "the folders on the way must be root's";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_EQ(::chmod(native(dir.path()), 0755), 0);
    struct Case {
        const char* name;
        mode_t folderMode;
        bool laid;  // the program is there, root's, 0755
        bool turnable;
    };
    const Case cases[] = {
        {"missing from a folder every account may write, sticky", 01777, false, true},
        {"missing from a folder its group may write, sticky", 01775, false, true},
        {"missing from a folder only root may write", 0755, false, false},
        {"there, root's, in a folder every account may write, sticky", 01777, true, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = dir.filePath(QStringLiteral("programm%1").arg(++n));
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_EQ(::chmod(native(folder), c.folderMode), 0);
        const QString tool = folder + QStringLiteral("/travenna_mkdb");
        if (c.laid) {
            QFile made(tool);
            ASSERT_TRUE(made.open(QIODevice::WriteOnly));
            made.close();
            ASSERT_EQ(::chmod(native(tool), 0755), 0);
        }
        const std::optional<files::Turnable> turn = files::whoMayTurn(tool, 0, true);
        EXPECT_EQ(turn.has_value(), c.turnable);
        if (turn && c.turnable) {
            EXPECT_EQ(turn->place.toStdString(), folder.toStdString());
            EXPECT_EQ(turn->cause, (c.folderMode & S_IWOTH) ? files::Turnable::Cause::OthersMayWrite
                                                            : files::Turnable::Cause::GroupMayWrite);
        }
    }
}

}  // namespace
