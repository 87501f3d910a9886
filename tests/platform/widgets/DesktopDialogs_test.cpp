// The clipboard, the file dialogs and the colour dialog: Qt's unless a
// stand-in is installed, and Qt's again when it ends. (The colour dialog on
// screen is driven through the page-layout dialog's tests.)

#include "QtColourDialog.h"
#include "QtFileDialog.h"
#include "ScriptedClipboard.h"
#include "ScriptedColourDialog.h"
#include "ScriptedFileDialog.h"
#include "WhenModalShown.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

TEST(DesktopDialogs, TheDesktopClipboardServesUntilAStandInIsInstalled)
{
    // The system clipboard as Qt gives it; writes through Clipboard::instance() must show up here,
    // and writes here must show up through it.
    QClipboard* desktop = QGuiApplication::clipboard();
    Clipboard::instance().setText(QStringLiteral("1\t2"));
    EXPECT_EQ(desktop->text(), QStringLiteral("1\t2"));
    desktop->setText(QStringLiteral("3"));
    EXPECT_TRUE(Clipboard::instance().hasText());
    EXPECT_EQ(Clipboard::instance().text(), QStringLiteral("3"));
    Clipboard::instance().clear();
    EXPECT_FALSE(Clipboard::instance().hasText());
    // A 3 by 2 picture; only its size is compared after the round trip through the clipboard.
    QImage picture(3, 2, QImage::Format_RGB32);
    picture.fill(Qt::red);
    Clipboard::instance().setImage(picture);
    EXPECT_EQ(desktop->image().size(), QSize(3, 2));

    {
        // Installed for this block only; while it lives, Clipboard::instance() writes to it and
        // leaves the desktop clipboard untouched.
        ScriptedClipboard scripted;
        Clipboard::instance().setText(QStringLiteral("x"));
        EXPECT_EQ(scripted.text(), QStringLiteral("x"));
        EXPECT_EQ(desktop->image().size(), QSize(3, 2)) << "the desktop's clipboard stays as it was";
    }
    Clipboard::instance().setText(QStringLiteral("y"));
    EXPECT_EQ(desktop->text(), QStringLiteral("y"));
}

TEST(DesktopDialogs, StandInsTakeTheDialogsOverWhileTheyLive)
{
    EXPECT_NE(dynamic_cast<QtFileDialog*>(&FileDialog::instance()), nullptr);
    EXPECT_NE(dynamic_cast<QtColourDialog*>(&ColourDialog::instance()), nullptr);
    {
        ScriptedFileDialog files;
        ScriptedColourDialog colours;
        // Answers are queued before the calls; the colour call returns the scripted 0x0000FF
        // whatever start colour it is given.
        files.answer(QStringLiteral("/somewhere"));
        colours.answer(0x0000FF);
        EXPECT_EQ(FileDialog::instance().existingFolder(QStringLiteral("T"), QStringLiteral("/s")),
                  QStringLiteral("/somewhere"));
        EXPECT_EQ(ColourDialog::instance().chooseColour(0xFFFFFF, QStringLiteral("T"), QStringLiteral("n")),
                  0x0000FF);
        EXPECT_EQ(files.unexpected() + colours.unexpected(), 0);
    }
    EXPECT_NE(dynamic_cast<QtFileDialog*>(&FileDialog::instance()), nullptr);
    EXPECT_NE(dynamic_cast<QtColourDialog*>(&ColourDialog::instance()), nullptr);
}

TEST(DesktopDialogs, TheFolderChooserOpensAtItsStartAndGivesTheFolderChosen)
{
    QTemporaryDir root;
    ASSERT_TRUE(QDir(root.path()).mkdir(QStringLiteral("P-0815")));
    const QString chosen = root.path() + QStringLiteral("/P-0815");
    // existingFolder blocks in the dialog's event loop, so the check and the answer are registered
    // beforehand to run once the modal dialog appears.
    whenModalShown([&](QWidget* modal) {
        auto* d = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Externes Projekt"));
        EXPECT_EQ(d->directory().absolutePath(), root.path());
        // Into the project's folder and OK: the dialog's file list is read
        // in the background, so a name picked from it at once may not be
        // there yet.
        d->setDirectory(chosen);
        static_cast<QDialog*>(d)->accept();
    });
    EXPECT_EQ(QtFileDialog().existingFolder(QStringLiteral("Externes Projekt"), root.path()), chosen);

    // Rejecting the dialog yields an empty string instead of a folder.
    whenModalShown([](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });
    EXPECT_EQ(QtFileDialog().existingFolder(QStringLiteral("Externes Projekt"), root.path()), QString());
}
