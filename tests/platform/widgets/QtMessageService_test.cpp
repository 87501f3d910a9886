#include "QtMessageService.h"
#include "QtTranslations.h"
#include "ShellQuote.h"
#include "WhenModalShown.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QProcess>
#include <QTemporaryDir>
#include <QGuiApplication>
#include <QLabel>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

QPushButton* button(QMessageBox* box, QMessageBox::StandardButton which)
{
    return qobject_cast<QPushButton*>(box->button(which));
}

TEST(QtMessageService, ButtonSetsIconsAndAnswers)
{
    QtMessageService service;
    struct Case {
        int style;
        QMessageBox::Icon icon;
        QList<QMessageBox::StandardButton> buttons;
        QMessageBox::StandardButton click;
        int answer;
    };
    using B = QMessageBox;
    const QList<Case> cases = {
        {vb::OKOnly | vb::Exclamation, B::Warning, {B::Ok}, B::Ok, vb::OK},
        {vb::OKCancel | vb::Exclamation, B::Warning, {B::Ok, B::Cancel}, B::Cancel, vb::Cancel},
        {vb::YesNo | vb::Question, B::Question, {B::Yes, B::No}, B::No, vb::No},
        {vb::YesNoCancel | vb::Question, B::Question, {B::Yes, B::No, B::Cancel}, B::Yes, vb::Yes},
        {vb::OKOnly | vb::Information, B::Information, {B::Ok}, B::Ok, vb::OK},
        {vb::OKOnly | vb::Critical, B::Critical, {B::Ok}, B::Ok, vb::OK},
    };
    for (const Case& c : cases) {
        QMessageBox::Icon shownIcon = B::NoIcon;
        QString shownTitle, shownText;
        QSet<int> shownButtons;
        QPushButton* shownDefault = nullptr;
        QPushButton* expectedDefault = nullptr;
        whenModalShown([&](QWidget* w) {
            auto box = qobject_cast<QMessageBox*>(w);
            ASSERT_NE(box, nullptr);
            shownIcon = box->icon();
            shownTitle = box->windowTitle();
            shownText = box->text();
            for (QAbstractButton* b : box->buttons())
                shownButtons.insert(box->standardButton(b));
            shownDefault = box->defaultButton();
            expectedDefault = button(box, c.buttons.first());
            QTest::mouseClick(button(box, c.click), Qt::LeftButton);
        });
        const int answer = msgBox(QStringLiteral("Text\nzweite Zeile"), c.style, QStringLiteral("&Beenden"));
        EXPECT_EQ(answer, c.answer) << c.style;
        EXPECT_EQ(shownIcon, c.icon) << c.style;
        EXPECT_EQ(shownTitle.toStdString(), "&Beenden");
        EXPECT_EQ(shownText.toStdString(), "Text\nzweite Zeile");
        QSet<int> expected;
        for (auto b : c.buttons)
            expected.insert(b);
        EXPECT_EQ(shownButtons, expected) << c.style;
        EXPECT_EQ(shownDefault, expectedDefault) << "the first button is the default";
    }
}

TEST(QtMessageService, KeysAnswerWithTheDefaultAndEscape)
{
    QtMessageService service;
    whenModalShown([](QWidget* w) { QTest::keyClick(w, Qt::Key_Return); });
    EXPECT_EQ(msgBox(QStringLiteral("?"), vb::YesNoCancel | vb::Question, QStringLiteral("t")), vb::Yes);
    whenModalShown([](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
    EXPECT_EQ(msgBox(QStringLiteral("?"), vb::YesNoCancel | vb::Question, QStringLiteral("t")), vb::Cancel);
    whenModalShown([](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
    EXPECT_EQ(msgBox(QStringLiteral("!"), vb::OKOnly, QStringLiteral("t")), vb::OK);
    // A question whose safe answer is the second button makes it the default.
    whenModalShown([](QWidget* w) { QTest::keyClick(w, Qt::Key_Return); });
    EXPECT_EQ(msgBox(QStringLiteral("?"), vb::YesNo | vb::Exclamation | vb::DefaultButton2, QStringLiteral("t")),
              vb::No);
    whenModalShown([](QWidget* w) { QTest::keyClick(w, Qt::Key_Return); });
    EXPECT_EQ(msgBox(QStringLiteral("?"), vb::OKCancel | vb::DefaultButton2, QStringLiteral("t")), vb::Cancel);
}

TEST(QtMessageService, HelpButtonOpensTheHelpAndLeavesTheBoxOpen)
{
    QtMessageService service;
    QList<QPair<QString, int>> opened;
    service.setHelpOpener([&](const QString& file, int context) { opened.append({file, context}); });
    int helpClicks = 0;
    std::function<void(QWidget*)> act = [&](QWidget* w) {
        auto box = qobject_cast<QMessageBox*>(w);
        if (helpClicks++ == 0) {
            QTest::mouseClick(button(box, QMessageBox::Help), Qt::LeftButton);
            whenModalShown(act);  // the same question comes back
        } else {
            QTest::mouseClick(button(box, QMessageBox::No), Qt::LeftButton);
        }
    };
    whenModalShown(act);
    const int answer = msgBox(QStringLiteral("Datenbank hat 12,3 MB erreicht! \nSoll die Datei komprimiert werden?"),
                              vb::YesNo | vb::Question | vb::HelpButton, QStringLiteral("&Speichern"),
                              QStringLiteral("/opt/t/TRAVENNA.HLP"), 34);
    EXPECT_EQ(answer, vb::No);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].first.toStdString(), "/opt/t/TRAVENNA.HLP");
    EXPECT_EQ(opened[0].second, 34);
}

// The commands a box offers are pasted into a shell as they stand: the
// box's text is copied with the desktop's copy key, whole where nothing is
// selected (the key pressed on the default button, as the box opens), or
// what was selected of it with the keyboard (the command's line) or the
// mouse. What is copied reaches the desktop's clipboard.
TEST(QtMessageService, ABoxsTextIsSelectedAndCopiedWithTheCopyKey)
{
    QtMessageService service;
    // Short enough to stand on one line of the box, however wide it is.
    const QString command = QStringLiteral("setfacl -m 'u:max:rwx' .");
    const QString text =
        QStringLiteral("Hineinlassen kann es root:") + onALineOfItsOwn(command) + QStringLiteral("\nBitte erneut.");
    // Whole, its sentences are comments (see ACopyPastedWholeRunsOnlyItsCommands).
    const QString pasted = QStringLiteral("# Hineinlassen kann es root:\n") + command + QStringLiteral("\n# Bitte erneut.");
    const auto copied = [&](const std::function<void(QMessageBox*, QLabel*)>& select) {
        QGuiApplication::clipboard()->setText(QStringLiteral("vorher"));
        whenModalShown([&](QWidget* w) {
            auto box = qobject_cast<QMessageBox*>(w);
            ASSERT_NE(box, nullptr);
            auto label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            ASSERT_NE(label, nullptr);
            EXPECT_TRUE(label->textInteractionFlags().testFlags(Qt::TextSelectableByMouse |
                                                                Qt::TextSelectableByKeyboard));
            select(box, label);
            QWidget* focus = QApplication::focusWidget();
            QTest::keyClick(focus ? focus : box, Qt::Key_C, Qt::ControlModifier);
            QTest::mouseClick(button(box, QMessageBox::Ok), Qt::LeftButton);
        });
        EXPECT_EQ(msgBox(text, vb::OKOnly | vb::Exclamation, QStringLiteral("&Speichern")), vb::OK);
        return QGuiApplication::clipboard()->text();
    };
    EXPECT_EQ(copied([](QMessageBox*, QLabel*) {}).toStdString(), pasted.toStdString());
    // The command's line: down to it, then to its end with Shift.
    EXPECT_EQ(copied([](QMessageBox*, QLabel* label) {
                  label->setFocus();
                  QTest::keyClick(label, Qt::Key_Home, Qt::ControlModifier);
                  QTest::keyClick(label, Qt::Key_Down);
                  QTest::keyClick(label, Qt::Key_Home);
                  QTest::keyClick(label, Qt::Key_End, Qt::ShiftModifier);
              }).toStdString(),
              command.toStdString());
    // Dragged over with the mouse from the label's first letters on.
    QString dragged;
    const QString copiedAfterTheDrag = copied([&](QMessageBox*, QLabel* label) {
        const QPoint from(2, 4);
        const QPoint to(label->width() - 2, label->height() - 2);
        const auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
            QMouseEvent event(type, QPointF(at), QPointF(label->mapToGlobal(at)), button, held, {});
            QApplication::sendEvent(label, &event);
        };
        send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        send(QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
        dragged = label->selectedText()
                      .replace(QChar::ParagraphSeparator, QLatin1Char('\n'))
                      .replace(QChar::LineSeparator, QLatin1Char('\n'));
    });
    EXPECT_EQ(copiedAfterTheDrag.toStdString(), pasted.toStdString());
    EXPECT_EQ(dragged.toStdString(), text.toStdString());
}

// The box's text and its commands, as the keyboard reaches them: the copy
// key pressed where the focus is.
struct KeyedCopy {
    QString clipboard;
    QString selected;
};

// Shows a box of text and buttons, runs keys on it with the focus where
// the box puts it, copies with Ctrl+C and answers with the default button.
KeyedCopy copiedWithKeys(const QString& text, int buttons,
                         const std::function<void(QMessageBox*, QLabel*)>& keys)
{
    KeyedCopy copy;
    QGuiApplication::clipboard()->setText(QStringLiteral("vorher"));
    whenModalShown([&](QWidget* w) {
        auto box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        auto label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        ASSERT_NE(label, nullptr);
        keys(box, label);
        copy.selected = label->selectedText();
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : box, Qt::Key_C, Qt::ControlModifier);
        QTest::keyClick(box->defaultButton(), Qt::Key_Return);
    });
    msgBox(text, buttons | vb::Exclamation, QStringLiteral("&Speichern"));
    copy.clipboard = QGuiApplication::clipboard()->text();
    return copy;
}

// Tab goes round the buttons to the text; the number of presses it takes.
int tabToTheText(QMessageBox* box, QLabel* label)
{
    // As the desktop gives a box that opens the keyboard.
    box->activateWindow();
    if (!QTest::qWaitForWindowActive(box))
        return 0;
    for (int presses = 1; presses <= box->buttons().size() + 1; ++presses) {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : box, Qt::Key_Tab);
        if (QApplication::focusWidget() == label)
            return presses;
    }
    return 0;
}

// A command is selected whole with the keys the guide names, however long
// it is: Tab to the text (the cursor stands at the start of the first
// command), Shift+End; the next one Down line by line, then Home and
// Shift+End. A command longer than the screen is wide wraps as the box's
// sentences do, and is still selected whole.
TEST(QtMessageService, ACommandIsSelectedWholeWithTheKeys)
{
    QtMessageService service;
    const QString settle = QStringLiteral("runuser -u 'mueller' -g 'team' -- '/opt/travenna/bin/travenna_mkdb' "
                                          "settle '/srv/projekte/Baugrube Nord/TRAVENNA.mdb'");
    const QString folder = QStringLiteral("cd '/srv/projekte/Baugrube Nord/mit einem langen Namen des Projekts "
                                          "Umbau Nordbahnhof 2024/Los 3 Verbau und Wasserhaltung' && test "
                                          "\"$(stat -c %d:%i .)\" = '2049:1234567' && setfacl -m "
                                          "'u:mueller:rwx,u:gast:r-x,g::r-x,m::rwx' .");
    const QString text = QStringLiteral("Die Datenbank /srv/projekte/Baugrube Nord/TRAVENNA.mdb liegt neben einem "
                                        "Journal, das ein anderes Programm hinterlassen hat. Es wird so beendet:") +
                         onALineOfItsOwn(settle) + QStringLiteral("\nOder den Ordner öffnen:") +
                         onALineOfItsOwn(folder) + QStringLiteral("\nBitte erneut.");
    for (const int buttons : {vb::OKOnly, vb::OKCancel}) {
        SCOPED_TRACE(buttons);
        bool wideEnough = false;
        const KeyedCopy first = copiedWithKeys(text, buttons, [&](QMessageBox* box, QLabel* label) {
            // Shown on one line: the box is as wide as the command.
            wideEnough = QFontMetrics(label->font()).horizontalAdvance(settle) <= label->contentsRect().width();
            ASSERT_GT(tabToTheText(box, label), 0) << "Tab never reaches the text";
            QTest::keyClick(label, Qt::Key_End, Qt::ShiftModifier);
            box->grab().save(QDir(QCoreApplication::applicationDirPath())
                                 .filePath(QStringLiteral("box_command_selected_%1.png").arg(buttons)));
        });
        EXPECT_TRUE(wideEnough);
        EXPECT_EQ(first.clipboard.toStdString(), settle.toStdString());
        const KeyedCopy second = copiedWithKeys(text, buttons, [&](QMessageBox* box, QLabel* label) {
            ASSERT_GT(tabToTheText(box, label), 0);
            // Wider than the screen, the command wraps.
            EXPECT_GT(QFontMetrics(label->font()).horizontalAdvance(folder), label->contentsRect().width());
            for (int line = 0; line < 8 && label->selectedText() != folder; ++line) {
                QTest::keyClick(label, Qt::Key_Down);
                QTest::keyClick(label, Qt::Key_Home);
                QTest::keyClick(label, Qt::Key_End, Qt::ShiftModifier);
            }
            box->grab().save(QDir(QCoreApplication::applicationDirPath())
                                 .filePath(QStringLiteral("box_wrapped_command_selected_%1.png").arg(buttons)));
        });
        EXPECT_EQ(second.clipboard.toStdString(), folder.toStdString());
    }
}

// The focus in the text changes none of the box's keys: Return answers with
// the default button, Escape with Cancel, and the copy key copies.
TEST(QtMessageService, TheBoxsKeysHoldInItsText)
{
    QtMessageService service;
    const QString text = QStringLiteral("Erlauben kann es root:") + onALineOfItsOwn(QStringLiteral("chmod g+w .")) +
                         QStringLiteral("\nDann erneut.");
    const struct {
        Qt::Key key;
        int buttons;
        int answer;
    } cases[] = {
        {Qt::Key_Return, vb::OKCancel, vb::OK},
        {Qt::Key_Escape, vb::OKCancel, vb::Cancel},
        {Qt::Key_Return, vb::YesNo | vb::DefaultButton2, vb::No},
        {Qt::Key_Escape, vb::OKOnly, vb::OK},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.key) + " " + std::to_string(c.buttons));
        bool inTheText = false;
        whenModalShown([&](QWidget* w) {
            auto box = qobject_cast<QMessageBox*>(w);
            auto label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            inTheText = tabToTheText(box, label) > 0;
            QTest::keyClick(label, c.key);
        });
        EXPECT_EQ(msgBox(text, c.buttons | vb::Question, QStringLiteral("t")), c.answer);
        EXPECT_TRUE(inTheText);
    }
}

// A triple click on a command selects its line, the command whole, wrapped
// or not; copied, it is the command and its line's end.
TEST(QtMessageService, ATripleClickSelectsACommand)
{
    QtMessageService service;
    const QString command = QStringLiteral("cd '/srv/projekte/Baugrube Nord/mit einem langen Namen des Projekts Umbau "
                                           "Nordbahnhof 2024/Los 3 Verbau und Wasserhaltung/noch tiefer/JPG' && test "
                                           "\"$(stat -c %d:%i .)\" = '2049:1234567' && chmod g+w .");
    const QString text = QStringLiteral("Erlauben kann es root:") + onALineOfItsOwn(command) +
                         QStringLiteral("\nDann erneut.");
    const KeyedCopy copy = copiedWithKeys(text, vb::OKOnly, [&](QMessageBox*, QLabel* label) {
        // Into the command's line: below the first line of the text.
        const QPoint at(label->contentsRect().left() + 30,
                        label->contentsRect().top() + QFontMetrics(label->font()).lineSpacing() * 3 / 2);
        QTest::mouseDClick(label, Qt::LeftButton, {}, at);
        QTest::mouseClick(label, Qt::LeftButton, {}, at);
    });
    EXPECT_EQ(copy.clipboard.toStdString(), (command + QStringLiteral("\n")).toStdString());
}

// The whole text as the copy key gives it, pasted into a shell, runs the
// commands that the box offers and nothing of its sentences, whatever the
// paths in them hold: a "$(...)", a ";" or ">", a quote that would open a
// string over the next lines, a key that a terminal would act on.
TEST(QtMessageService, ACopyPastedWholeRunsOnlyItsCommands)
{
    QtMessageService service;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString hostile = QStringLiteral("/tmp/$(touch pwned1)/it's `touch pwned2`; touch pwned3 > pwned4\x15"
                                           "touch pwned5");
    const auto touch = [&](const QString& name) { return QStringLiteral("touch ") + shellQuoted(dir.filePath(name)); };
    const QString text = QStringLiteral("Die Datenbank %1/TRAVENNA.mdb liegt neben einem Journal.\nSo:").arg(hostile) +
                         onALineOfItsOwn(touch(QStringLiteral("eins"))) +
                         QStringLiteral("\nOder im Ordner %1 so:").arg(hostile) +
                         onALineOfItsOwn(touch(QStringLiteral("zwei"))) + QStringLiteral("\nBitte erneut (%1).").arg(hostile);
    // Nothing selected, and everything selected with the keyboard.
    const std::function<void(QMessageBox*, QLabel*)> ways[] = {
        [](QMessageBox*, QLabel*) {},
        [](QMessageBox* box, QLabel* label) {
            ASSERT_GT(tabToTheText(box, label), 0);
            QTest::keyClick(label, Qt::Key_Home, Qt::ControlModifier);
            QTest::keyClick(label, Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
        },
    };
    for (const auto& way : ways) {
        const KeyedCopy copy = copiedWithKeys(text, vb::OKOnly, way);
        ASSERT_TRUE(copy.clipboard.contains(touch(QStringLiteral("zwei")))) << copy.clipboard.toStdString();
        QProcess bash;
        bash.setWorkingDirectory(dir.path());
        bash.start(QStringLiteral("bash"), {QStringLiteral("-s")});
        ASSERT_TRUE(bash.waitForStarted());
        bash.write(copy.clipboard.toUtf8());
        bash.closeWriteChannel();
        ASSERT_TRUE(bash.waitForFinished(-1));
        const QStringList made = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
        EXPECT_EQ(made, (QStringList{QStringLiteral("eins"), QStringLiteral("zwei")}))
            << copy.clipboard.toStdString();
        for (const QString& name : made)
            QFile::remove(dir.filePath(name));
    }
}

// A box after which the program ends says, where it offers a command, to
// paste it before OK: what the program put on the clipboard may end with
// it. Its words are no part of the text that is copied.
TEST(QtMessageService, TheBoxBeforeTheEndSaysToPasteFirst)
{
    QtMessageService service;
    const QString withCommand =
        QStringLiteral("Entfernen etwa so:") + onALineOfItsOwn(QStringLiteral("rmdir '/srv/x'")) +
        QStringLiteral("\nProgramm TRAVENNA wird beendet.");
    const QString without = QStringLiteral("Die Projektdatenbank fehlt.\nProgramm TRAVENNA wird beendet.");
    const struct {
        const char* name;
        QString text;
        bool ends;
        bool said;
    } cases[] = {
        {"ends, with a command", withCommand, true, true},
        {"ends, without a command", without, true, false},
        {"goes on, with a command", withCommand, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QString shown;
        QString copied;
        whenModalShown([&](QWidget* w) {
            auto box = qobject_cast<QMessageBox*>(w);
            ASSERT_NE(box, nullptr);
            shown = box->informativeText();
            QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
            copied = QGuiApplication::clipboard()->text();
            QTest::keyClick(box, Qt::Key_Return);
        });
        if (c.ends)
            msgBoxBeforeTheEnd(c.text, vb::OKOnly | vb::Exclamation, QStringLiteral("TRAVENNA"));
        else
            msgBox(c.text, vb::OKOnly | vb::Exclamation, QStringLiteral("TRAVENNA"));
        EXPECT_EQ(shown.startsWith(QStringLiteral("Fügen Sie einen Befehl daraus ein, bevor Sie OK wählen")), c.said)
            << shown.toStdString();
        EXPECT_EQ(shown.isEmpty(), !c.said);
        EXPECT_EQ(copied.toStdString(), forPasting(c.text).toStdString());
    }
}

TEST(QtMessageService, InputBoxReturnsTheTextOrNothing)
{
    QtMessageService service;
    whenModalShown([](QWidget* w) {
        auto edit = w->findChild<QLineEdit*>();
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->text().toStdString(), "vorgabe");
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("Baugrube 1"));
        QTest::keyClick(edit, Qt::Key_Return);
    });
    const auto text = inputBox(QStringLiteral("Name?"), QStringLiteral("Titel"), QStringLiteral("vorgabe"));
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(text->toStdString(), "Baugrube 1");

    whenModalShown([](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
    EXPECT_FALSE(inputBox(QStringLiteral("Name?"), QStringLiteral("Titel")).has_value());
}

TEST(QtMessageService, ButtonsSpeakTheProgramsLanguage)
{
    QtMessageService service;
    const struct {
        int16_t sprache;
        QStringList yesNoCancel;
        const char* ok;
    } cases[] = {
        {3, {"Ja", "Nein", "Abbrechen"}, "OK"},
        {1, {"Yes", "No", "Cancel"}, "OK"},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(qttranslations::install(c.sprache)) << c.sprache;
        for (const int style : {vb::YesNoCancel | vb::Question, vb::OKOnly | vb::Exclamation}) {
            QStringList captions;
            whenModalShown([&](QWidget* w) {
                auto box = qobject_cast<QMessageBox*>(w);
                ASSERT_NE(box, nullptr);
                for (const auto which : {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel, QMessageBox::Ok}) {
                    if (QAbstractButton* b = box->button(which))
                        captions << b->text().remove(QLatin1Char('&'));
                }
                QTest::keyClick(w, Qt::Key_Escape);
            });
            msgBox(QStringLiteral("Sollen die Änderungen in Projekt P-0815 gespeichert werden?"), style,
                   QStringLiteral("&Beenden"));
            EXPECT_EQ(captions, style == vb::OKOnly + vb::Exclamation ? QStringList{QString::fromLatin1(c.ok)}
                                                                        : c.yesNoCancel)
                << c.sprache;
        }
    }
}

}  // namespace
